#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <qcoro/qcorotask.h>

#include <memory>

class DayMarkerReads;

// The span of days a marker set covers.
enum class IndicatorsPeriod { month };

// The days around one month that still have something to do: an open one-off task due that day (on
// today also an overdue one) or an open occurrence of a recurring task.
class GetIndicatorsUseCase
{
public:
    // `date`: the first day of the month the calendar shows; `reads` are needed by `get()` only.
    GetIndicatorsUseCase(QDateTime date, std::shared_ptr<DayMarkerReads> reads,
                         IndicatorsPeriod period = IndicatorsPeriod::month);

    // The starts (local 00:00) of the marked days of the window.
    QCoro::Task<QSet<QDateTime>> get() const;

    // The window's days: from 10 days before the date, as many days as the first day's month has,
    // plus 20, so that the month and the neighbouring weeks the grid shows are always covered.
    QList<QDateTime> windowDays() const;

    QDateTime date;
    IndicatorsPeriod period;

private:
    std::shared_ptr<DayMarkerReads> m_reads;
};
