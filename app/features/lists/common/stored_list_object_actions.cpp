/*
 * Changes stored tasks and projects on behalf of their list rows. Deleting, marking as favourite
 * and moving the end date share one path: find the row's kind, read the object afresh by uuid,
 * change it, save it and notify the listeners of that type. Skipping an occurrence replaces the
 * event of that task and day instead, and completion is handed to its own use case.
 */
#include "features/lists/common/stored_list_object_actions.h"

#include "core/common/clock.h"
#include "core/common/service_locator.h"
#include "core/data/datasource/data_source.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/date_time_ext.h"
#include "features/lists/common/toggle_object_completion_usecase.h"

#include <functional>

namespace {

// The kind comes from the row's runtime class. A null row gives an empty result too, since a
// dynamic_cast of null is null.
std::optional<QVObjectType> typeOf(const ListItemRef &item)
{
    if (dynamic_cast<const TaskItemInfo *>(item.get()))
        return QVObjectType::task;
    if (dynamic_cast<const ProjectItemInfo *>(item.get()))
        return QVObjectType::project;
    return std::nullopt;
}

// `change` gets the object as it is stored now, not the row's copy, so toggling the favourite flag
// flips the stored value even if the row is out of date.
template<typename T> QCoro::Task<> update(QString uuid, std::function<void(T &)> change)
{
    const auto source = ServiceLocator::instance().get<DataSource>();
    std::optional<T> object = co_await source->getObject<T>(uuid);
    // The object may have gone since the row was built; nothing is saved then.
    if (!object)
        co_return;
    change(*object);
    object->changedDate = Clock::now();
    object->isSynced = false;
    co_await source->saveObject(*object);
}

// Applies `change` to the row's task or project and announces it.
QCoro::Task<> updateRow(ListItemRef item, std::function<void(QVObject &, QVDatesContainer &)> change)
{
    const std::optional<QVObjectType> type = typeOf(item);
    // The object is passed twice because it serves as both the QVObject and the dates container.
    // Capturing `change` by reference holds because this coroutine keeps it while it awaits the
    // update.
    if (type == QVObjectType::task)
        co_await update<QVTask>(item->uuid, [&change](QVTask &task) { change(task, task); });
    else if (type == QVObjectType::project)
        co_await update<QVProject>(item->uuid, [&change](QVProject &project) { change(project, project); });
    else
        co_return;
    // Comes after the awaited save, so that a listener reading the object again finds the change.
    DataChangeNotifier::notifyListeners(*type);
}

// Leaves the task with one event of the given type on that day, or with none when `type` is empty.
// Deletion and saving use the same start of day, so a later call at another hour of that day still
// finds the event.
QCoro::Task<> setOccurrenceEvent(QString taskUuid, QDateTime day, std::optional<QVEventType> type)
{
    const auto events = ServiceLocator::instance().get<EventRepository>();
    const QDateTime dayStart = DateTimeExt::startOfDay(day);
    co_await events->deleteEventFor(dayStart, taskUuid);
    if (type) {
        QVEvent event;
        event.objectUuid = taskUuid;
        event.type = *type;
        event.date = dayStart;
        co_await events->saveEvent(event);
    }
    DataChangeNotifier::notifyListeners(QVObjectType::task);
}

} // namespace

QCoro::Task<> StoredListObjectActions::deleteObject(ListItemRef item)
{
    co_await updateRow(item,
                       [](QVObject &object, QVDatesContainer &) { object.state = QVObjectState::deleted; });
}

QCoro::Task<> StoredListObjectActions::toggleCompletion(ListItemRef item,
                                                        std::optional<QDateTime> completionDate)
{
    if (!typeOf(item))
        co_return;
    // A recurring task's row without a day concerns the occurrence it stands on.
    const auto *task = dynamic_cast<const TaskItemInfo *>(item.get());
    // Only an empty date is filled in: a day given by the caller stands, and one-off tasks and
    // projects go on without one.
    if (!completionDate && task && task->isRecurring)
        completionDate = task->endDate;
    co_await ToggleObjectCompletionUsecase(*item, std::move(completionDate)).exec();
}

QCoro::Task<> StoredListObjectActions::toggleFavorite(ListItemRef item)
{
    co_await updateRow(item,
                       [](QVObject &object, QVDatesContainer &) { object.isFavorite = !object.isFavorite; });
}

QCoro::Task<> StoredListObjectActions::toggleRepetitionSkipped(QString taskUuid, bool isSkipped,
                                                               QDateTime eventDate)
{
    // `isSkipped` is the present state, so true removes the event and false stores a skipped one.
    co_await setOccurrenceEvent(std::move(taskUuid), std::move(eventDate),
                                isSkipped ? std::nullopt : std::optional(QVEventType::skipped));
}

QCoro::Task<> StoredListObjectActions::changeEndDate(ListItemRef item, QDateTime newDate)
{
    // Read beforehand, because the change passed to updateRow is a plain function and cannot
    // await.
    const QDateTime defaultEnd = co_await ServiceLocator::instance().get<AppSettings>()->defaultEndTime();
    co_await updateRow(item, [&](QVObject &, QVDatesContainer &dates) {
        dates.endDate = movedEndDate(dates.endDate, newDate, defaultEnd);
    });
}

QDateTime StoredListObjectActions::movedEndDate(const std::optional<QDateTime> &oldEnd,
                                                const QDateTime &newDate, const QDateTime &defaultEndTime)
{
    // An old end of 2 May 17:30 moved to 9 May 08:00 gives 9 May 17:30; the time in `newDate` is
    // dropped.
    return DateTimeExt::cloneWithTimeFrom(newDate, oldEnd ? *oldEnd : defaultEndTime);
}
