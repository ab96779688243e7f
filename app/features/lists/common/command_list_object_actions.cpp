/*
 * Carries out the actions of list rows by handing them to use cases that share one set of command
 * dependencies. Most methods take the uuid and the object kind from the row, which must not be
 * null, and return the task of the use case for the caller to await. Status changes go another
 * way: they become an event for the changeStatus callback.
 */
#include "features/lists/common/command_list_object_actions.h"

#include "core/domain/usecases/objects/change_object_date_use_case.h"
#include "core/domain/usecases/objects/delete_object_usecase.h"
#include "core/domain/usecases/objects/toggle_favorite_usecase.h"
#include "core/domain/usecases/objects/toggle_repetition_skipped_use_case.h"
#include "core/domain/util/date_time_ext.h"
#include "features/lists/common/row_commands.h"

namespace {

bool isTaskOrProject(QVObjectType type)
{
    return type == QVObjectType::task || type == QVObjectType::project;
}

} // namespace

CommandListObjectActions::CommandListObjectActions(ListObjectActionDependencies services)
    : m_services(std::move(services))
{ }

QCoro::Task<> CommandListObjectActions::deleteObject(ListItemRef item)
{
    return DeleteObjectUsecase(m_services.commands, item->uuid, typeOf(*item)).exec();
}

QCoro::Task<> CommandListObjectActions::toggleCompletion(ListItemRef item,
                                                         std::optional<QDateTime> completionDate)
{
    // A recurring task's row without a day concerns the occurrence it stands on.
    const auto *task = dynamic_cast<const TaskItemInfo *>(item.get());
    if (!completionDate && task && task->isRecurring)
        completionDate = task->endDate;
    return toggleCompletionOfRow(*item, std::move(completionDate)).call(m_services.commands);
}

QCoro::Task<> CommandListObjectActions::toggleFavorite(ListItemRef item)
{
    return ToggleFavoriteUsecase(m_services.commands, item->uuid, typeOf(*item)).exec();
}

QCoro::Task<> CommandListObjectActions::toggleRepetitionSkipped(QString taskUuid, bool isSkipped,
                                                                QDateTime eventDate)
{
    // No row is involved here: the task's uuid and the event date together name the occurrence.
    return ToggleRepetitionSkippedUseCase(m_services.commands, std::move(taskUuid), isSkipped,
                                          std::move(eventDate))
        .exec();
}

QCoro::Task<> CommandListObjectActions::changeEndDate(ListItemRef item, QDateTime newDate)
{
    const QVObjectType type = typeOf(*item);
    // Other kinds get a task that finishes without doing anything, so callers can await the result
    // whatever row was dropped.
    if (!isTaskOrProject(type))
        return []() -> QCoro::Task<> { co_return; }();
    // The day counts; the end keeps its time of day (or takes "DefaultEndTime"), the pair stays
    // valid and the occurrences passed over are skipped, as for every other date change.
    return ChangeObjectDateUseCase(m_services.commands, m_services.settings, QVDateType::end,
                                   std::move(newDate), type, item->uuid)
        .call();
}

QCoro::Task<> CommandListObjectActions::changeStatus(ListItemRef item, QVObjectStatus status)
{
    const QVObjectType type = typeOf(*item);
    // Folders can change status although they take no end date. For other kinds, or with no
    // callback set, the call does nothing.
    if ((isTaskOrProject(type) || type == QVObjectType::folder) && m_services.changeStatus) {
        if (status == QVObjectStatus::cancelled)
            m_services.changeStatus(OSCCancelEvent { type, item->uuid });
        else if (status == QVObjectStatus::archived)
            m_services.changeStatus(OSCArchiveEvent { type, item->uuid });
        else
            m_services.changeStatus(OSCActivateEvent { type, item->uuid });
    }
    // The callback has already been called at this point; awaiting this task does not wait for
    // work the callback may have started.
    return []() -> QCoro::Task<> { co_return; }();
}

QVObjectType CommandListObjectActions::typeOf(const ListItemInfo &item)
{
    return rowObjectType(item);
}

QDateTime CommandListObjectActions::movedEndDate(const std::optional<QDateTime> &oldEnd,
                                                 const QDateTime &newDate, const QDateTime &defaultEndTime)
{
    // An old end of 3 May 17:30 moved to 12 May gives 12 May 17:30. With no old end and a default
    // of 18:00 it gives 12 May 18:00; only the time of day of the default counts.
    return DateTimeExt::cloneWithTimeFrom(newDate, oldEnd ? *oldEnd : defaultEndTime);
}
