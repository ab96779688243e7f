#pragma once

#include "features/pdf/pdf_export_sources.h"
#include "features/shared/timer/time_tracker_date_formatter.h"

#include <QtCore/QList>
#include <QtCore/QString>

// One task that received time in the exported period.
struct TTSummaryRow
{
    QString uuid;
    QString title;
    QString durationTitle;
    bool completed = false;
    bool skipped = false;

    bool operator==(const TTSummaryRow &) const = default;
};

// The tracked time of one period: its total (overlaps counted once) and one row per task.
struct TTSummaryData
{
    QString totalTitle;
    // One entry: the period's title and its rows.
    QList<std::pair<QString, QList<TTSummaryRow>>> periods;
};

// Sums the tracked time of the day, week or month of `dayDate` per task. The week begins on the
// device's first weekday. Day rows are ordered by their latest timing (running first), week and
// month rows by their time, longest first.
class GetPdfTimingsUsecase
{
public:
    GetPdfTimingsUsecase(QDateTime dayDate, TimeTrackerViewType viewType, PdfExportSources sources);

    QCoro::Task<TTSummaryData> get();

    const QDateTime dayDate;
    const TimeTrackerViewType viewType;

    // First and last day of the period that holds `date`; weekdays count from 0 = Monday.
    static std::pair<QDate, QDate> periodOf(const QDate &date, TimeTrackerViewType type, int firstWeekday);

private:
    PdfExportSources m_sources;
};
