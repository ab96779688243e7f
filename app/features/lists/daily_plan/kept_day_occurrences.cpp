#include "features/lists/daily_plan/kept_day_occurrences.h"

#include "core/domain/model/qv_event.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/repetition_helper.h"

#include <algorithm>

QVTask doneOccurrence(const QVTask &task, const QVEvent &event)
{
    return task.copyWith(
        { .startDate = Nullable<QDateTime>(nullValue),
          .endDate = Nullable<QDateTime>(nullValue),
          .state = event.type == QVEventType::completed ? QVObjectState::completed : QVObjectState::active });
}

DayOccurrences DayOccurrences::of(const QDateTime &day, QList<QVTask> tasks,
                                  QHash<QString, QVEventType> types, const QHash<QString, QVEvent> &events)
{
    const RepetitionHelper helper;
    const QDateTime dayStart = DateTimeExt::startOfDay(day);
    DayOccurrences result;
    result.day = dayStart.date();
    result.dayOffset = dayStart.offsetFromUtc();
    result.series = std::move(tasks);
    result.eventTypes = std::move(types);
    for (const QVTask &task : std::as_const(result.series)) {
        const auto event = events.constFind(task.uuid);
        if (event != events.constEnd()) {
            result.matched.insert(task.uuid);
            result.done.append(doneOccurrence(task, *event));
            continue;
        }
        if (task.state != QVObjectState::active)
            continue;
        const std::optional<QDateTime> deadline = helper.getRepetitionDeadlineDateByTask(task);
        if (deadline && DateTimeExt::startOfDay(*deadline) < dayStart)
            continue;
        if (!helper.isScheduledFor(day, *task.endDate, *task.repetition, *task.startDate))
            continue;
        Occurrence occurrence { helper.adjustTaskDatesBy(day, task), std::nullopt };
        const RepetitionType type = task.repetition->type();
        if (type == RepetitionType::monthly || type == RepetitionType::yearly) {
            // Done on any of its days, a multi-day occurrence is gone from all of them.
            const QDateTime first = DateTimeExt::startOfDay(*occurrence.task.startDate);
            const QDateTime last = DateTimeExt::startOfDay(*occurrence.task.endDate);
            occurrence.span = std::pair { first, last };
            result.spanningUuids.append(task.uuid);
            result.spanFirst = result.spanFirst.isValid() ? std::min(result.spanFirst, first) : first;
            result.spanLast = result.spanLast.isValid() ? std::max(result.spanLast, last) : last;
        }
        result.occurrences.append(std::move(occurrence));
    }
    return result;
}

bool DayOccurrences::madeOf(const QDateTime &dayStart, const QList<QVTask> &tasks,
                            const QHash<QString, QVEventType> &types) const
{
    return day == dayStart.date() && dayOffset == dayStart.offsetFromUtc() && series.size() == tasks.size() &&
        series.constData() == tasks.constData() && eventTypes == types;
}

std::shared_ptr<const DayOccurrences> KeptDayOccurrences::find(const QDateTime &dayStart,
                                                               const QList<QVTask> &tasks,
                                                               const QHash<QString, QVEventType> &types) const
{
    for (const std::shared_ptr<const DayOccurrences> &kept : m_days) {
        if (kept->madeOf(dayStart, tasks, types))
            return kept;
    }
    return nullptr;
}

void KeptDayOccurrences::keep(std::shared_ptr<const DayOccurrences> made)
{
    m_days.removeIf(
        [&made](const std::shared_ptr<const DayOccurrences> &kept) { return kept->day == made->day; });
    if (m_days.size() >= kKeptDays)
        m_days.removeFirst();
    m_days.append(std::move(made));
}
