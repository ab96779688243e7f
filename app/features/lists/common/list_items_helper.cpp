#include "features/lists/common/list_items_helper.h"

#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/repetition_helper.h"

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
    result.active.reserve(active);
    result.completed.reserve(done);
    const auto place = [&result](QVTask &&task) {
        if (const Place where = placeOf(task); where != Place::none)
            (where == Place::done ? result.completed : result.active).append(std::move(task));
    };
    QList<QVTask> series;
    for (QVTask &task : tasks) {
        if (!task.repetition) {
            place(std::move(task));
            continue;
        }
        const auto events = eventsByTask.constFind(task.uuid);
        appendPreparedTask(std::move(task), events != eventsByTask.cend() ? *events : QList<QVEvent>(),
                           withCopies, skipKeys, series);
        for (QVTask &made : series)
            place(std::move(made));
        series.clear();
    }
    tasks.clear();
    if (useDefaultSorting)
        ListSorter::sort(result.active, {}, sorting);
    return result;
}
