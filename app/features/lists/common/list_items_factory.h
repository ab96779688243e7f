#pragma once

#include "features/lists/common/object_row_options.h"

#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class AudioItemInfo;
class CloudTransferSource;
class ContextItemInfo;
class FileFolderItemInfo;
class FileItemInfo;
class FolderItemInfo;
class ImageItemInfo;
class ProjectItemInfo;
class QWidget;
class TaskItemInfo;

// Turns the rows of a list into their views, with the defaults every list shares: what a tap
// opens, which editor a row opens, which rows are dimmed and which controls are off. Lists pass
// the actions that work on their own data. Task, project and context rows with swipe actions come
// wrapped in a SlidableListItem (`SlidableListItem::rowOf` gives the row inside).
class ListItemsFactory
{
public:
    using MenuGetter = std::function<QList<PopupMenuItemData>()>;

    // What the swipe row of a row offers.
    struct SwipeActions
    {
        bool complete = false;
        bool skip = false;
        bool favorite = false;
        bool remove = false;
        bool edit = false;
        bool operator==(const SwipeActions &other) const = default;
    };

    static QWidget *task(const std::shared_ptr<const TaskItemInfo> &row, ObjectRowOptions options = {});
    static QWidget *project(const std::shared_ptr<const ProjectItemInfo> &row, ObjectRowOptions options = {});
    static QWidget *context(const std::shared_ptr<const ContextItemInfo> &row, bool useSlidableActions,
                            ObjectRowOptions options = {});
    // Folder rows never swipe; `onDelete` has no effect on them.
    static QWidget *folder(const std::shared_ptr<const FolderItemInfo> &row, ObjectRowOptions options = {});
    // File-folder, file and audio rows never swipe: their delete, edit, save and share-link
    // actions have no effect. File, audio and image rows follow `transfers` (none: nothing is being
    // transferred).
    static QWidget *fileFolder(const std::shared_ptr<const FileFolderItemInfo> &row,
                               std::optional<QColor> highlightColor, std::function<void()> onDelete,
                               std::function<void()> onEdit, MenuGetter onShowContextMenu,
                               std::function<void()> onTap);
    static QWidget *file(const std::shared_ptr<const FileItemInfo> &row, std::function<void()> onDelete,
                         std::function<void()> onSave, std::function<void()> onShareLink,
                         MenuGetter onShowContextMenu, std::function<void()> onTap,
                         CloudTransferSource *transfers);
    static QWidget *audio(const std::shared_ptr<const AudioItemInfo> &row, std::function<void()> onDelete,
                          std::function<void()> onSave, std::function<void()> onShareLink,
                          MenuGetter onShowContextMenu, std::function<void()> onTap,
                          CloudTransferSource *transfers);

    // A tile for image grids; its menu entries are built once, when its menu is first opened.
    static QWidget *image(const std::shared_ptr<const ImageItemInfo> &row, std::function<void()> onDelete,
                          MenuGetter menuEntriesBuilder, std::function<void()> onTap,
                          CloudTransferSource *transfers);

    // The built-in objects, whose rows cannot be deleted by swiping.
    static const QStringList &builtInObjectUuids();
    // The day a task row stands for: the completion date of a done occurrence of a recurring
    // task, else the row's end date.
    static std::optional<QDateTime> occurrenceDate(const TaskItemInfo &row);

    static SwipeActions taskSwipeActions(const TaskItemInfo &row, const ObjectRowOptions &options);
    static SwipeActions projectSwipeActions(const ProjectItemInfo &row, const ObjectRowOptions &options);
    static SwipeActions contextSwipeActions(const ContextItemInfo &row, const ObjectRowOptions &options);

    // Asks before a deletion; the positive answer runs `onDelete` when there is one.
    static QCoro::Task<> confirmTaskDelete(QWidget *context, std::function<void()> onDelete);
    static QCoro::Task<> confirmProjectDelete(QWidget *context, std::shared_ptr<const ProjectItemInfo> row,
                                              std::function<void()> onDelete);
    static QCoro::Task<> confirmContextDelete(QWidget *context, std::shared_ptr<const ContextItemInfo> row,
                                              std::function<void()> onDelete);

private:
    ListItemsFactory() = delete;
};
