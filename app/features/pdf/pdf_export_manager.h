#pragma once

#include "features/pdf/pdf_document_data.h"
#include "features/pdf/pdf_export_sources.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <functional>

// Builds the PDF document of a list. One instance for the whole run: `init` loads the fonts and the
// logo once at start-up; every `generatePdf` gathers its list's data, lays it out off the UI thread
// and hands back the file's bytes.
class PdfExportManager
{
public:
    using SourcesProvider = std::function<PdfExportSources()>;

    // The sources are asked for on every export: the repositories may be registered later.
    explicit PdfExportManager(SourcesProvider sources, QString logoResource = {});

    QCoro::Task<> init();
    bool isInitialized() const { return m_initialized; }

    // Fails on a failing read, a first argument that is not a date where one is expected, or a
    // time-tracker view that is not "0", "1" or "2".
    QCoro::Task<QByteArray> generatePdf(PdfListType type, QStringList arguments);
    // The data step alone.
    QCoro::Task<PdfDocumentData> gatherData(PdfListType type, QStringList arguments);

    // The view type of the last time-tracker export.
    TimeTrackerViewType timeTrackerViewType() const { return m_viewType; }
    const PdfAssets &assets() const { return m_assets; }

private:
    SourcesProvider m_sources;
    QString m_logoResource;
    PdfAssets m_assets;
    TimeTrackerViewType m_viewType = TimeTrackerViewType::day;
    bool m_initialized = false;
};
