#include "features/lists/common/list_items_helper.h"

#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/repetition_helper.h"

#include <deque>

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

QString ListItemsHelper::skipKey(const QString &taskUuid, const QDateTime &date)
{
    return taskUuid + QLatin1Char('_') + QString::number(DateTimeExt::secondsSinceEpoch(date));
}

void ListItemsHelper::appendPreparedTask(QVTask task, const QList<QVEvent> &events, bool withCopies,
                                         QSet<QString> *skipKeys, QList<QVTask> &output)
{
    if (!task.repetition) {
        output.append(std::move(task));
        return;
    }
    for (const QVEvent &event : events) {
        if (event.type == QVEventType::skipped && skipKeys)
            skipKeys->insert(skipKey(task.uuid, event.date));
        if (withCopies)
            output.append(task.copyWith({ .startDate = Nullable<QDateTime>(nullValue),
                                          .endDate = Nullable<QDateTime>(nullValue),
                                          .completionDate = Nullable<QDateTime>(event.date),
                                          .state = QVObjectState::completed }));
    }
    if (isSeriesOver(task, events))
        return;
    const RepetitionHelper helper;
    QDateTime first;
    try {
        first = helper.getFirstRepetitionDate(events, task);
    } catch (const RecurrenceLimitException &) {
        // No open occurrence within the calendar (a rule received with a huge period): nothing is
        // left to do in the series.
        return;
    }
    output.append(helper.adjustTaskDatesBy(first, task));
}

ObjectsResult<QVTask> ListItemsHelper::prepareTaskList(const QList<QVTask> &tasks,
                                                       const QHash<QString, QList<QVEvent>> &eventsByTask)
{
    return prepareTaskList(QList<QVTask>(tasks), eventsByTask, true, nullptr, true, std::nullopt);
}

ObjectsResult<QVTask> ListItemsHelper::prepareTaskList(QList<QVTask> &&tasks,
                                                       const QHash<QString, QList<QVEvent>> &eventsByTask,
                                                       bool withCopies, QSet<QString> *skipKeys,
                                                       bool useDefaultSorting,
                                                       const std::optional<QVSorting> &sorting)
{
    ObjectsResult<QVTask> result;
    // Room for every task in its group, a series at most its copies and its open occurrence in
    // either: a list of tasks that grows moves all of them.
    qsizetype active = 0;
    qsizetype done = 0;
    for (const QVTask &task : std::as_const(tasks)) {
        if (task.repetition) {
            const auto events = eventsByTask.constFind(task.uuid);
            const qsizetype copies = withCopies && events != eventsByTask.cend() ? events->size() : 0;
            active += 1;
            done += copies + 1;
        } else if (const Place place = placeOf(task); place != Place::none) {
            (place == Place::done ? done : active) += 1;
        }
    }
    result.completed.reserve(done);
    // The open tasks stay where they are (in `tasks`, or among the occurrences of the series) and
    // are ordered as pointers; each is then moved once, into its place. Done ones keep their order.
    QList<QVTask *> open;
    open.reserve(active);
    std::deque<QVTask> occurrences;
    const auto place = [&result, &open](QVTask &task) {
        switch (placeOf(task)) {
        case Place::none:
            break;
        case Place::done:
            result.completed.append(std::move(task));
            break;
        case Place::active:
            open.append(&task);
            break;
        }
    };
    QList<QVTask> series;
    for (QVTask &task : tasks) {
        if (!task.repetition) {
            place(task);
            continue;
        }
        const auto events = eventsByTask.constFind(task.uuid);
        appendPreparedTask(std::move(task), events != eventsByTask.cend() ? *events : QList<QVEvent>(),
                           withCopies, skipKeys, series);
        for (QVTask &made : series) {
            occurrences.push_back(std::move(made));
            place(occurrences.back());
        }
        series.clear();
    }
    if (useDefaultSorting)
        ListSorter::sort(open, {}, sorting);
    result.active.reserve(open.size());
    for (QVTask *task : std::as_const(open))
        result.active.append(std::move(*task));
    tasks.clear();
    return result;
}
