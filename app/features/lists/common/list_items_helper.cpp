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
    QList<QVTask> prepared;
    prepared.reserve(tasks.size());
    for (const QVTask &task : tasks)
        appendPreparedTask(task, eventsByTask.value(task.uuid), true, nullptr, prepared);
    return splitObjectsByState(prepared);
}
