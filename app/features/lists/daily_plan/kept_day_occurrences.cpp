/*
 * Walks a day's recurring series, turns each into a done row, an open occurrence or nothing, and
 * holds the results of a few days for reuse. `KeptDayOccurrences::find` is the full shortcut, for
 * the same series buffer and the same event types. `findMadeOf` supplies an earlier result for the
 * second `of`, which copies what is unchanged and calls `walk` for the rest. Both `of` functions
 * end with `noteSpans`, because the spans are collected from the finished occurrences. A result is
 * matched by buffer address, so its `series` must never detach from the list it was given.
 */
#include "features/lists/daily_plan/kept_day_occurrences.h"

#include "core/domain/model/qv_event.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/repetition_helper.h"

#include <algorithm>

QVTask doneOccurrence(const QVTask &task, const QVEvent &event)
{
    // The explicit nulls clear both dates. An event that is not `completed`, such as a skip,
    // leaves the copy active although it is listed under `done`. Only the type of the event is
    // used, which is why comparing types is enough to reuse a done row.
    return task.copyWith(
        { .startDate = Nullable<QDateTime>(nullValue),
          .endDate = Nullable<QDateTime>(nullValue),
          .state = event.type == QVEventType::completed ? QVObjectState::completed : QVObjectState::active });
}

namespace {

// Adds to `result` what the walk makes of `task`, the next of its series, on the day of `day`.
void walk(DayOccurrences &result, const RepetitionHelper &helper, const QDateTime &day,
          const QDateTime &dayStart, const QVTask &task, const QHash<QString, QVEvent> &events)
{
    using Outcome = DayOccurrences::Outcome;
    // The event is looked up before the state, the deadline and the schedule, so a series that was
    // since closed or has run out still shows what was done on this day.
    const auto event = events.constFind(task.uuid);
    if (event != events.constEnd()) {
        result.matched.insert(task.uuid);
        // The size before the append is the index of the entry about to be added: with two done
        // rows present, the new one is at 2. The two appends must stay in this order.
        result.outcomes.append({ Outcome::Kind::done, result.done.size() });
        result.done.append(doneOccurrence(task, *event));
        return;
    }
    // A series that gives nothing still gets an outcome, because `outcomes` is read by the
    // position of the series; leaving one out would shift all that follow.
    const auto none = [&result] { result.outcomes.append(Outcome {}); };
    if (task.state != QVObjectState::active)
        return none();
    const std::optional<QDateTime> deadline = helper.getRepetitionDeadlineDateByTask(task);
    // Compared by day, so the deadline's own day still counts: with a deadline on 10 May at 15:00
    // the series can occur on 10 May, but not on 11 May.
    if (deadline && DateTimeExt::startOfDay(*deadline) < dayStart)
        return none();
    // From here on the end date, the start date and the repetition are dereferenced unchecked, so
    // a series that gets this far must have all three.
    if (!helper.isScheduledFor(day, *task.endDate, *task.repetition, *task.startDate))
        return none();
    DayOccurrences::Occurrence occurrence { helper.adjustTaskDatesBy(day, task), std::nullopt };
    // Other repetition types keep an empty span, and `noteSpans` passes over them.
    const RepetitionType type = task.repetition->type();
    if (type == RepetitionType::monthly || type == RepetitionType::yearly) {
        // Done on any of its days, a multi-day occurrence is gone from all of them.
        occurrence.span = std::pair { DateTimeExt::startOfDay(*occurrence.task.startDate),
                                      DateTimeExt::startOfDay(*occurrence.task.endDate) };
    }
    result.outcomes.append({ Outcome::Kind::occurrence, result.occurrences.size() });
    result.occurrences.append(std::move(occurrence));
}

// The multi-day occurrences' uuids and common span, in the order of the occurrences.
void noteSpans(DayOccurrences &result)
{
    // An invalid `spanFirst` or `spanLast` means that no span was seen yet. Spans of 1 to 3 May
    // and 2 to 6 May give 1 to 6 May, a range that covers both.
    for (const DayOccurrences::Occurrence &occurrence : std::as_const(result.occurrences)) {
        if (!occurrence.span)
            continue;
        const auto &[first, last] = *occurrence.span;
        result.spanningUuids.append(occurrence.task.uuid);
        result.spanFirst = result.spanFirst.isValid() ? std::min(result.spanFirst, first) : first;
        result.spanLast = result.spanLast.isValid() ? std::max(result.spanLast, last) : last;
    }
}

DayOccurrences madeFor(const QDateTime &dayStart, QList<QVTask> tasks, QHash<QString, QVEventType> types)
{
    DayOccurrences result;
    result.day = dayStart.date();
    // The offset is kept beside the date because the same date starts at another instant once the
    // local time zone changes, and the occurrences' times would no longer fit.
    result.dayOffset = dayStart.offsetFromUtc();
    result.series = std::move(tasks);
    result.eventTypes = std::move(types);
    result.outcomes.reserve(result.series.size());
    return result;
}

} // namespace

DayOccurrences DayOccurrences::of(const QDateTime &day, QList<QVTask> tasks,
                                  QHash<QString, QVEventType> types, const QHash<QString, QVEvent> &events)
{
    const RepetitionHelper helper;
    const QDateTime dayStart = DateTimeExt::startOfDay(day);
    DayOccurrences result = madeFor(dayStart, std::move(tasks), std::move(types));
    // The const view matters: iterating the list as mutable could detach it, and the result would
    // then hold another buffer than the caller's, so `madeOf` would not recognise it.
    for (const QVTask &task : std::as_const(result.series))
        walk(result, helper, day, dayStart, task, events);
    noteSpans(result);
    return result;
}

DayOccurrences DayOccurrences::of(const QDateTime &day, const SeriesRead &read, const DayOccurrences &earlier,
                                  QHash<QString, QVEventType> types, const QHash<QString, QVEvent> &events)
{
    const RepetitionHelper helper;
    const QDateTime dayStart = DateTimeExt::startOfDay(day);
    DayOccurrences result = madeFor(dayStart, read.tasks, std::move(types));
    // Maps a task's internal id to its position in the earlier walk, since a series may stand
    // elsewhere in the new list.
    QHash<qint64, qsizetype> earlierAt;
    earlierAt.reserve(earlier.series.size());
    for (qsizetype i = 0; i < earlier.series.size(); ++i)
        earlierAt.insert(earlier.series[i].internalId.value_or(0), i);
    // True when both days lack an event for the task, or both have one of the same type. A
    // completion that became a skip, or an event that came or went, gives false and leads to a new
    // walk.
    const auto sameEvent = [&](const QString &uuid) {
        const auto before = earlier.eventTypes.constFind(uuid);
        const auto now = result.eventTypes.constFind(uuid);
        if (before == earlier.eventTypes.constEnd() || now == result.eventTypes.constEnd())
            return (before == earlier.eventTypes.constEnd()) == (now == result.eventTypes.constEnd());
        return *before == *now;
    };
    for (const QVTask &task : std::as_const(result.series)) {
        const std::optional<qint64> id = task.internalId;
        // A task without an id, one that was written, and one the earlier walk did not have all
        // end up as -1 and are walked afresh.
        const qsizetype at = id && !read.written.contains(*id) ? earlierAt.value(*id, -1) : -1;
        if (at < 0 || !sameEvent(task.uuid) ||
            (read.linksWritten && earlier.series[at].contextUuids != task.contextUuids)) {
            walk(result, helper, day, dayStart, task, events);
            continue;
        }
        // The earlier index is valid only in the earlier lists. Each kept entry is appended to the
        // new lists and gets a new index: what was done row 4 becomes row 3 if one before it has
        // gone.
        const Outcome kept = earlier.outcomes[at];
        switch (kept.kind) {
        case Outcome::Kind::none:
            result.outcomes.append(Outcome {});
            break;
        case Outcome::Kind::done:
            result.matched.insert(task.uuid);
            result.outcomes.append({ Outcome::Kind::done, result.done.size() });
            result.done.append(earlier.done[kept.index]);
            break;
        case Outcome::Kind::occurrence:
            result.outcomes.append({ Outcome::Kind::occurrence, result.occurrences.size() });
            result.occurrences.append(earlier.occurrences[kept.index]);
            break;
        }
    }
    noteSpans(result);
    return result;
}

// Comparing size and buffer address avoids comparing thousands of tasks. An equal list in another
// buffer counts as different, which costs a walk but never gives a wrong result.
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

// The events may differ here because the second `of` checks them series by series.
std::shared_ptr<const DayOccurrences> KeptDayOccurrences::findMadeOf(const QDateTime &dayStart,
                                                                     const QList<QVTask> &tasks) const
{
    for (const std::shared_ptr<const DayOccurrences> &kept : m_days) {
        if (kept->day == dayStart.date() && kept->dayOffset == dayStart.offsetFromUtc() &&
            kept->series.size() == tasks.size() && kept->series.constData() == tasks.constData())
            return kept;
    }
    return nullptr;
}

void KeptDayOccurrences::keep(std::shared_ptr<const DayOccurrences> made)
{
    // Matched by date alone, so a result made under another offset is replaced too. `made` must
    // not be null.
    m_days.removeIf(
        [&made](const std::shared_ptr<const DayOccurrences> &kept) { return kept->day == made->day; });
    // Checked after the removal, so renewing a kept day pushes out no other. With A, B and C kept,
    // renewing B gives A, C, B, and adding D then drops A. Lookups do not change this order.
    if (m_days.size() >= kKeptDays)
        m_days.removeFirst();
    m_days.append(std::move(made));
}
