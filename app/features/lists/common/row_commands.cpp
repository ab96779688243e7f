/*
 * Turns a list row into the data of a completion toggle. The row's dynamic type decides the object
 * kind, and a recurring task takes a separate path that describes an event on an occurrence.
 */
#include "features/lists/common/row_commands.h"

#include "core/domain/util/date_time_ext.h"
#include "core/presentation/widgets/lists/list_item_info.h"

// The first matching cast wins, so the order matters for a row that fits several of these types. A
// row that fits none counts as a context.
QVObjectType rowObjectType(const ListItemInfo &item)
{
    if (dynamic_cast<const ResourceContainerItem *>(&item))
        return QVObjectType::resource;
    if (dynamic_cast<const TaskItemInfo *>(&item))
        return QVObjectType::task;
    if (dynamic_cast<const ProjectItemInfo *>(&item))
        return QVObjectType::project;
    if (dynamic_cast<const FolderItemInfo *>(&item))
        return QVObjectType::folder;
    if (dynamic_cast<const FileFolderItemInfo *>(&item))
        return QVObjectType::fileFolder;
    return QVObjectType::context;
}

ToggleObjectCompletionUseCase toggleCompletionOfRow(const ListItemInfo &item,
                                                    std::optional<QDateTime> completionDate)
{
    ToggleObjectCompletionUseCase command;
    command.uuid = item.uuid;
    const auto *task = dynamic_cast<const TaskItemInfo *>(&item);
    // A recurring task sets an event type and leaves command.type untouched. The date is cut to
    // the start of its day, so 15:30 and 09:00 on one day name the same occurrence.
    if (task && task->isRecurring) {
        command.eventType = task->completed ? QVEventType::cancelled : QVEventType::completed;
        if (completionDate)
            command.eventDate = DateTimeExt::startOfDay(*completionDate);
    } else {
        command.type = rowObjectType(item);
    }
    return command;
}
