#pragma once

#include "features/lists/common/context_list_mixin.h"
#include "features/lists/common/favorites_list_mixin.h"
#include "features/lists/common/list_items_helper_mixin.h"
#include "features/pdf/pdf_export_sources.h"

// The rows of the lists that a PDF document shows, gathered as the list screens gather them but
// without their state holders. Each is created with its inputs and run once; keep it alive until
// its entry completes. Repository errors reach the caller.

class GetPdfDayTasksUseCase : public ListItemsHelperMixin
{
public:
    GetPdfDayTasksUseCase(QDateTime day, PdfExportSources sources);
    QCoro::Task<ListItemsResult> get();

    const QDateTime day;

private:
    PdfExportSources m_sources;
};

class GetPdfDayProjectsUseCase : public ListItemsHelperMixin
{
public:
    GetPdfDayProjectsUseCase(QDateTime day, PdfExportSources sources);
    QCoro::Task<ListItemsResult> get();

    const QDateTime day;

private:
    PdfExportSources m_sources;
};

class GetPdfProjectListUseCase : public ListItemsHelperMixin
{
public:
    GetPdfProjectListUseCase(QString projectUuid, PdfExportSources sources);
    QCoro::Task<ListItemsResult> call();

    const QString projectUuid;

private:
    PdfExportSources m_sources;
};

class GetPdfContextTasksUseCase : public ContextListMixin, public ListItemsHelperMixin
{
public:
    explicit GetPdfContextTasksUseCase(PdfExportSources sources);
    QCoro::Task<ListItemsResult> call();
};

class GetPdfContextProjectsUseCase : public ContextListMixin, public ListItemsHelperMixin
{
public:
    explicit GetPdfContextProjectsUseCase(PdfExportSources sources);
    QCoro::Task<ListItemsResult> call();
};

// Completed favourite tasks are left out.
class GetPdfFavoriteTasksUseCase : public FavoritesListMixin, public ListItemsHelperMixin
{
public:
    explicit GetPdfFavoriteTasksUseCase(PdfExportSources sources);
    QCoro::Task<ListItemsResult> call();
};

class GetPdfFavoriteProjectsUseCase : public FavoritesListMixin, public ListItemsHelperMixin
{
public:
    explicit GetPdfFavoriteProjectsUseCase(PdfExportSources sources);
    QCoro::Task<ListItemsResult> call();
};
