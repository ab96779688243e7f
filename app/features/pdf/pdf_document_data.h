#pragma once

#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/pdf/get_pdf_timings_usecase.h"
#include "features/pdf/pdf_list_type.h"

#include <optional>

// Everything one PDF document shows, gathered before it is laid out.
struct PdfDocumentData
{
    PdfListType listType = PdfListType::project;
    ListItemRef parent; // a project or context row
    std::optional<QDateTime> day; // the daily plan's day
    QList<ListItemRef> tasks;
    QList<ListItemRef> projects;
    QList<ListItemRef> alsoAvailableTasks;
    QList<ListItemRef> alsoAvailableProjects;
    QList<ListItemRef> completed;
    std::optional<TTSummaryData> timeSummary;
    TimeTrackerViewType viewType = TimeTrackerViewType::day;
    // When the document is made: which day is today for the relative day words.
    QDateTime now;
    QString longDateFormat = QStringLiteral("d MMMM y");
};

// The fonts and logo every document uses, loaded once.
struct PdfAssets
{
    QString textFamily; // OpenSans, regular and bold
    QString iconFamily;
    QByteArray logoSvg;
};
