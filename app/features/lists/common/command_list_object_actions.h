#pragma once

#include "core/common/required.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"
#include "features/lists/common/list_object_actions.h"
#include "features/lists/common/object_status_change_event.h"

#include <functional>
#include <memory>

class AppSettings;

// What the row actions work with.
struct ListObjectActionDependencies
{
    ObjectCommandDependencies commands;
    // The "DefaultEndTime" of rows dropped on a day without an end date.
    Required<AppSettings> settings;
    // Hands a status change to the app-wide ObjectStatusChangeBloc.
    std::function<void(ObjectStatusChangeEvent)> changeStatus;
};

// The row actions over the object commands: each stores its change in one transaction with the
// server-corrected time and the changed-field names, then broadcasts it.
class CommandListObjectActions : public ListObjectActions
{
public:
    explicit CommandListObjectActions(ListObjectActionDependencies services);

    QCoro::Task<> deleteObject(ListItemRef item) override;
    QCoro::Task<> toggleCompletion(ListItemRef item, std::optional<QDateTime> completionDate) override;
    QCoro::Task<> toggleFavorite(ListItemRef item) override;
    QCoro::Task<> toggleRepetitionSkipped(QString taskUuid, bool isSkipped, QDateTime eventDate) override;
    // An object without an end date gets the time of day of the "DefaultEndTime" setting.
    QCoro::Task<> changeEndDate(ListItemRef item, QDateTime newDate) override;
    QCoro::Task<> changeStatus(ListItemRef item, QVObjectStatus status) override;

    // The object kind a row stands for: attachment rows are resources, folder, project, task and
    // attachment-folder rows their kinds, anything else a context.
    static QVObjectType typeOf(const ListItemInfo &item);
    // The end date moved onto the day of `newDate`: at the old end's time of day, or at that of
    // `defaultEndTime` for an object that had no end.
    static QDateTime movedEndDate(const std::optional<QDateTime> &oldEnd, const QDateTime &newDate,
                                  const QDateTime &defaultEndTime);

private:
    ListObjectActionDependencies m_services;
};
