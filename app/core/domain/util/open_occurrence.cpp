#include "core/domain/util/open_occurrence.h"

#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/repetition_helper.h"

#include <QtCore/QSet>

namespace {

// Whether a series with a fixed number of occurrences has an event on every one of them.
bool isSeriesOver(const QVTask &task, const QList<QVEvent> &events)
{
    const int repetitions = task.repetition->repetitions();
    if (repetitions <= 0 || events.size() < repetitions || !task.endDate)
        return false;
    const RepetitionHelper helper;
    const std::optional<QDateTime> deadline = helper.getRepetitionDeadlineDateByTask(task);
    if (!deadline)
        return false;
    QSet<qint64> eventDays;
    for (const QVEvent &event : events)
        eventDays.insert(event.date.toMSecsSinceEpoch());
    QDateTime occurrence = DateTimeExt::startOfDay(*task.endDate);
    while (occurrence <= *deadline) {
        if (!eventDays.contains(occurrence.toMSecsSinceEpoch()))
            return false;
        occurrence = helper.getNextRepetitionDate(occurrence, task);
    }
    return true;
}

} // namespace

std::optional<QVTask> OpenOccurrence::of(QVTask series, const QList<QVEvent> &events)
{
    if (isSeriesOver(series, events))
        return std::nullopt;
    const RepetitionHelper helper;
    QDateTime first;
    try {
        first = helper.getFirstRepetitionDate(events, series);
    } catch (const RecurrenceLimitException &) {
        // No open occurrence within the calendar (a rule received with a huge period): nothing is
        // left to do in the series.
        return std::nullopt;
    }
    return helper.adjustTaskDatesBy(first, std::move(series));
}
