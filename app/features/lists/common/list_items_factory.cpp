/*
 * Builds the widget for each kind of list row from its shared item info. For tasks, projects,
 * contexts and folders it first fills in a missing tap or edit callback with a default, and that
 * default reaches its widget through a handle filled after the widget is made. The first three
 * then work out which swipe actions the row allows and copy the matching callbacks into swipe
 * fields, before the options are moved into the view. A row with at least one swipe action comes
 * back wrapped, otherwise the bare view is returned. File and image rows are simpler: their data
 * is copied out of the row and the callbacks are passed on.
 */
#include "features/lists/common/list_items_factory.h"

#include "core/common/localization/localization.h"
#include "core/domain/model/resource_file_container.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/navigation/route_paths.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/lists/common/context_list_item.h"
#include "features/lists/common/dates_row_builder.h"
#include "features/lists/common/file_folder_list_item.h"
#include "features/lists/common/file_list_item.h"
#include "features/lists/common/folder_list_item.h"
#include "features/lists/common/image_list_tile.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/project_list_item.h"
#include "features/lists/common/slidable_list_item.h"
#include "features/lists/common/task_list_item.h"

#include <QtCore/QPointer>

namespace {

// The uuid of the one project that projectSwipeActions lets nobody complete or edit by swiping. It
// is also among the built-in uuids, so it cannot be deleted by swiping either.
const QString oneStepActions = QStringLiteral("1_step_actions");

// The row a default action opens its dialogs from; set once the row exists.
using RowHandle = std::shared_ptr<QPointer<QWidget>>;

// Gives null until the factory has stored the row in the handle, and null again once the row is
// destroyed, because QPointer clears itself. Callbacks therefore go through the handle when they
// run instead of capturing a widget pointer.
QWidget *contextOf(const RowHandle &handle)
{
    return handle->data();
}

QString text(const char *key)
{
    return Localization::text(QString::fromLatin1(key));
}

// Picks the delete question for a project or context. An unset `hasChild` counts as no children,
// and only the text for rows with children receives the row's title as `name`.
QString childMessage(const char *withChildKey, const char *plainKey, const ListItemInfo &row)
{
    if (row.hasChild.value_or(false))
        return Localization::text(QString::fromLatin1(withChildKey),
                                  { { QStringLiteral("name"), row.title } });
    return text(plainKey);
}

// Shared by file and audio rows, whose info classes have the same members. Without a container the
// original name and both state flags keep their defaults.
template<typename Row> FileListItem::Data fileData(const Row &row, bool isAudio)
{
    FileListItem::Data data;
    data.uuid = row.uuid;
    data.displayName = row.title;
    data.isFavorite = row.isFavorite;
    data.isAudio = isAudio;
    if (const ResourceFileContainer *container = row.data.get()) {
        // Only a missing original name falls back to the stored file name; one that is present but
        // empty is kept.
        data.originalFileName = container->fileData.originalFileName.value_or(container->fileData.fileName);
        data.missingLocally = !container->isLocal;
        // A container without a resource is not reported as waiting for upload; only a resource
        // that exists and is unsynced is.
        data.notUploaded = container->resource && !container->resource->isSynced;
    }
    return data;
}

// The swipe panes of a row: what `actions` allows, with the list's callbacks; the delete button
// asks through `confirmDelete` first.
SlidableListItem::Fields
swipeFields(const ListItemsFactory::SwipeActions &actions, const ObjectRowOptions &options,
            std::function<QCoro::Task<>(QWidget *, std::function<void()>)> confirmDelete)
{
    SlidableListItem::Fields fields;
    // Adapts a callback without arguments to the swipe pane's signature. The action is copied into
    // the closure, so it stays valid after `options` is moved away, and an empty one is skipped
    // because calling an empty std::function throws.
    const auto call = [](std::function<void()> action) -> SlidableListItem::Callback {
        return [action](QWidget *) {
            if (action)
                action();
        };
    };
    // A field is set only when its action is allowed, so a forbidden action leaves its callback
    // empty.
    if (actions.complete)
        fields.onComplete = call(options.onComplete);
    if (actions.skip)
        fields.onSkip = call(options.onSkip);
    if (actions.favorite)
        fields.onFavorite = call(options.onFavorite);
    if (actions.remove) {
        // The pane's callback returns at once while the question runs as a detached task. `remove`
        // does not depend on `onDelete`, so the question appears even when the list passed no
        // delete callback.
        fields.onDelete = [confirmDelete, onDelete = options.onDelete](QWidget *context) {
            AppErrorZone::runDetached(confirmDelete(context, onDelete));
        };
    }
    if (actions.edit) {
        // Editing from the swipe pane asks for neither the memo nor the resources to be shown.
        fields.onEdit = [onEdit = options.onEdit](QWidget *) {
            if (onEdit)
                onEdit(false, false);
        };
    }
    return fields;
}

// The row itself, or the row in its swipe panes when it has any.
QWidget *wrapped(QWidget *view, SlidableListItem::Fields fields,
                 const ListItemsFactory::SwipeActions &actions)
{
    // Equal to the default means no flag is set, as when swiping is switched off. The prepared
    // fields are then dropped.
    if (actions == ListItemsFactory::SwipeActions {})
        return view;
    // The builder hands over the view already made, not a new one, so the row's handle keeps
    // pointing at the widget on display.
    fields.childBuilder = [view] { return view; };
    return new SlidableListItem(std::move(fields));
}

// A row takes its dates row from the list it is placed in.
QWidget *placed(QWidget *row)
{
    // Called with the outermost widget, after any wrapping, since that is what gets placed in the
    // list. Task and project rows come through here; context and folder rows do not.
    DatesRowBuilder::realiseWhenPlaced(row);
    return row;
}

} // namespace

const QStringList &ListItemsFactory::builtInObjectUuids()
{
    // Built on the first call and then shared by reference. Project and context uuids sit in one
    // list because both kinds of row are checked against it.
    static const QStringList uuids = {
        QStringLiteral("vorn_box"),  QStringLiteral("1_step_actions"), QStringLiteral("work"),
        QStringLiteral("personal"),  QStringLiteral("learning"),       QStringLiteral("priority"),
        QStringLiteral("color"),     QStringLiteral("priority1"),      QStringLiteral("priority2"),
        QStringLiteral("priority3"), QStringLiteral("priority4"),      QStringLiteral("aqua"),
        QStringLiteral("blue"),      QStringLiteral("brown"),          QStringLiteral("deep_purple"),
        QStringLiteral("gold"),      QStringLiteral("grey"),           QStringLiteral("light_green"),
        QStringLiteral("orange"),    QStringLiteral("purple"),         QStringLiteral("red"),
        QStringLiteral("morning"),   QStringLiteral("evening"),        QStringLiteral("home"),
        QStringLiteral("office"),
    };
    return uuids;
}

std::optional<QDateTime> ListItemsFactory::occurrenceDate(const TaskItemInfo &row)
{
    // Skipped occurrences count here as well as completed ones. Copies made from events by
    // ListItemsHelper have their end date cleared, so the completion date is the only day they
    // carry. A completed task that does not recur still gives its end date.
    if (row.isRecurring && (row.completed || row.isSkipped))
        return row.completionDate;
    return row.endDate;
}

QWidget *ListItemsFactory::task(const std::shared_ptr<const TaskItemInfo> &row, ObjectRowOptions options)
{
    // The default callbacks are created before the view, so they share this still empty handle by
    // value and see the view once it is stored below.
    auto handle = std::make_shared<QPointer<QWidget>>();
    const QString uuid = row->uuid;
    // Worked out once, when the row is built; the default tap and edit callbacks both use this
    // day.
    const std::optional<QDateTime> date = occurrenceDate(*row);
    const std::optional<QDateTime> endDate = row->endDate;
    // A callback supplied by the list replaces the default entirely; the two are never combined.
    if (!options.onTap)
        options.onTap = [handle, uuid, date] { ListRowActions::showTaskCard(contextOf(handle), date, uuid); };
    if (!options.onEdit) {
        // Captures the shared row, which keeps the info alive as long as the callback. The two
        // dates can differ: for a done occurrence `date` is its completion day while `endDate` is
        // whatever the row holds.
        options.onEdit = [handle, row, date, endDate](bool showMemo, bool showResources) {
            EditorRequest request;
            request.objectType = QVObjectType::task;
            request.uuid = row->uuid;
            request.showMemo = showMemo;
            request.showResources = showResources;
            request.endDate = endDate;
            request.selectedDate = date;
            ListRowActions::editRow(contextOf(handle), *row, request);
        };
    }
    // Has to come after the default edit callback is in place, because swipeFields copies it, and
    // before `options` is moved into the view.
    const SwipeActions swipe = taskSwipeActions(*row, options);
    SlidableListItem::Fields fields =
        swipeFields(swipe, options, [](QWidget *context, std::function<void()> onDelete) {
            return confirmTaskDelete(context, std::move(onDelete));
        });
    fields.isFavorite = row->isFavorite;
    fields.isCompleted = row->completed;
    fields.isSkipped = row->isSkipped;
    auto *view = new TaskListItem(row, std::move(options));
    *handle = view;
    return placed(wrapped(view, std::move(fields), swipe));
}

QWidget *ListItemsFactory::project(const std::shared_ptr<const ProjectItemInfo> &row,
                                   ObjectRowOptions options)
{
    auto handle = std::make_shared<QPointer<QWidget>>();
    const QString uuid = row->uuid;
    if (!options.onTap) {
        options.onTap = [handle, uuid] {
            // The inbox project has a route of its own; other projects share one route that takes
            // the uuid.
            ListRowActions::openLocation(contextOf(handle),
                                         uuid == u"vorn_box" ? RoutePaths::vornBox.locationWith()
                                                             : RoutePaths::project.locationWith({ uuid }));
        };
    }
    if (!options.onEdit) {
        // The second flag, for showing resources, is ignored for projects.
        options.onEdit = [handle, row](bool showMemo, bool) {
            EditorRequest request;
            request.objectType = QVObjectType::project;
            request.uuid = row->uuid;
            request.showMemo = showMemo;
            ListRowActions::editRow(contextOf(handle), *row, request);
        };
    }
    // Read while `onComplete` is still set. The swipe pane keeps its copy of that callback, and
    // the clearing below affects only the view; in the opposite order the complete swipe would
    // vanish too.
    const SwipeActions swipe = projectSwipeActions(*row, options);
    SlidableListItem::Fields fields =
        swipeFields(swipe, options, [row](QWidget *context, std::function<void()> onDelete) {
            return confirmProjectDelete(context, row, std::move(onDelete));
        });
    fields.isFavorite = row->isFavorite;
    fields.isCompleted = row->completed;
    // Projects are completed from their menu or swipe row, never from the icon.
    options.onComplete = {};
    auto *view = new ProjectListItem(row, std::move(options));
    *handle = view;
    return placed(wrapped(view, std::move(fields), swipe));
}

QWidget *ListItemsFactory::context(const std::shared_ptr<const ContextItemInfo> &row, bool useSlidableActions,
                                   ObjectRowOptions options)
{
    auto handle = std::make_shared<QPointer<QWidget>>();
    // The separate argument overrides the flag inside `options`, which is the one
    // contextSwipeActions reads.
    options.useSlidableActions = useSlidableActions;
    const QString uuid = row->uuid;
    if (!options.onTap) {
        options.onTap = [handle, uuid] {
            QWidget *context = contextOf(handle);
            // These two uuids lead to fixed routes without a parameter; other contexts are opened
            // by uuid.
            if (uuid == u"no_context")
                ListRowActions::openLocation(context, RoutePaths::noContext.locationWith());
            else if (uuid == u"priority")
                ListRowActions::openLocation(context, RoutePaths::priorityContext.locationWith());
            else
                ListRowActions::openLocation(context, RoutePaths::context.locationWith({ uuid }));
        };
    }
    if (!options.onEdit) {
        options.onEdit = [handle, uuid](bool showMemo, bool) {
            EditorRequest request;
            request.objectType = QVObjectType::context;
            request.uuid = uuid;
            request.showMemo = showMemo;
            // Opens the editor from the uuid alone, whereas task and project rows also hand over
            // their info through editRow.
            ListRowActions::showEditor(contextOf(handle), request);
        };
    }
    const SwipeActions swipe = contextSwipeActions(*row, options);
    SlidableListItem::Fields fields =
        swipeFields(swipe, options, [row](QWidget *context, std::function<void()> onDelete) {
            return confirmContextDelete(context, row, std::move(onDelete));
        });
    fields.isFavorite = row->isFavorite;
    auto *view = new ContextListItem(row, std::move(options));
    *handle = view;
    return wrapped(view, std::move(fields), swipe);
}

QWidget *ListItemsFactory::folder(const std::shared_ptr<const FolderItemInfo> &row, ObjectRowOptions options)
{
    auto handle = std::make_shared<QPointer<QWidget>>();
    const QString uuid = row->uuid;
    if (!options.onTap)
        options.onTap = [handle, uuid] {
            ListRowActions::openLocation(contextOf(handle), RoutePaths::folder.locationWith({ uuid }));
        };
    if (!options.onEdit) {
        options.onEdit = [handle, uuid](bool showMemo, bool) {
            EditorRequest request;
            request.objectType = QVObjectType::folder;
            request.uuid = uuid;
            request.showMemo = showMemo;
            ListRowActions::showEditor(contextOf(handle), request);
        };
    }
    // Cleared whatever the caller passed, so the view receives neither a delete callback nor
    // permission to swipe. That is also why the view is returned without wrapping.
    options.onDelete = {};
    options.useSlidableActions = false;
    auto *view = new FolderListItem(row, std::move(options));
    *handle = view;
    return view;
}

// The two unnamed callbacks are delete and edit, accepted and dropped. Arguments are positional
// and several share a type, so a swapped pair would compile unnoticed.
QWidget *ListItemsFactory::fileFolder(const std::shared_ptr<const FileFolderItemInfo> &row,
                                      std::optional<QColor> highlightColor, std::function<void()>,
                                      std::function<void()>, MenuGetter onShowContextMenu,
                                      std::function<void()> onTap)
{
    FileFolderListItem::Data data;
    data.uuid = row->uuid;
    data.name = row->title;
    data.folderType = row->type;
    data.borderColor = std::move(highlightColor);
    return new FileFolderListItem(std::move(data), std::move(onShowContextMenu), std::move(onTap));
}

QWidget *ListItemsFactory::file(const std::shared_ptr<const FileItemInfo> &row, std::function<void()>,
                                std::function<void()>, std::function<void()>, MenuGetter onShowContextMenu,
                                std::function<void()> onTap, CloudTransferSource *transfers)
{
    // The `false` marks the row as a plain file; audio rows go through the same widget with
    // `true`.
    return new FileListItem(fileData(*row, false), std::move(onShowContextMenu), std::move(onTap), transfers);
}

QWidget *ListItemsFactory::audio(const std::shared_ptr<const AudioItemInfo> &row, std::function<void()>,
                                 std::function<void()>, std::function<void()>, MenuGetter onShowContextMenu,
                                 std::function<void()> onTap, CloudTransferSource *transfers)
{
    return new FileListItem(fileData(*row, true), std::move(onShowContextMenu), std::move(onTap), transfers);
}

QWidget *ListItemsFactory::image(const std::shared_ptr<const ImageItemInfo> &row,
                                 std::function<void()> onDelete, MenuGetter menuEntriesBuilder,
                                 std::function<void()> onTap, CloudTransferSource *transfers)
{
    ImageListTile::Data data;
    // Without a container the tile starts from default data.
    if (const ResourceFileContainer *container = row->data.get()) {
        data.file = container->fileData;
        data.isLocal = container->isLocal;
        // A missing resource counts as not synced here, unlike in fileData, where it does not
        // raise the not-uploaded flag.
        data.isSynced = container->resource && container->resource->isSynced;
    }
    auto *tile = new ImageListTile(std::move(data), std::move(menuEntriesBuilder), std::move(onDelete),
                                   std::move(onTap), transfers);
    // The tile data holds only the file and its two flags, so the row itself is handed over
    // separately.
    tile->setItem(row);
    return tile;
}

ListItemsFactory::SwipeActions ListItemsFactory::taskSwipeActions(const TaskItemInfo &row,
                                                                  const ObjectRowOptions &options)
{
    // An empty result makes `wrapped` return the bare view.
    if (!options.useSlidableActions)
        return {};
    SwipeActions actions;
    // Stays on offer for a completed task, but not for a skipped one.
    actions.complete = !row.isSkipped && bool(options.onComplete);
    // An open recurring task can be skipped, and a skipped task keeps the action even if it does
    // not recur. A recurring task that is completed and not skipped gives (true && false) ||
    // false, so no skip.
    actions.skip = bool(options.onSkip) && ((row.isRecurring && !row.completed) || row.isSkipped);
    actions.favorite = !row.completed && !row.isSkipped && bool(options.onFavorite);
    // Deleting and editing need no callback from the list, so a task row with swiping on is always
    // wrapped. Editing works regardless, because `task` supplies a default.
    actions.remove = true;
    actions.edit = true;
    return actions;
}

ListItemsFactory::SwipeActions ListItemsFactory::projectSwipeActions(const ProjectItemInfo &row,
                                                                     const ObjectRowOptions &options)
{
    if (!options.useSlidableActions)
        return {};
    // For this project complete, edit and remove all end up false, leaving at most favorite. If it
    // is completed or the list gave no favorite callback, nothing is set and the row stays
    // unwrapped.
    const bool oneStep = row.uuid == oneStepActions;
    SwipeActions actions;
    actions.complete = !oneStep && bool(options.onComplete);
    actions.favorite = !row.completed && bool(options.onFavorite);
    // Depends on the uuid alone: "work" gives false, while a uuid outside the built-in list gives
    // true.
    actions.remove = !builtInObjectUuids().contains(row.uuid);
    actions.edit = !oneStep;
    return actions;
}

ListItemsFactory::SwipeActions ListItemsFactory::contextSwipeActions(const ContextItemInfo &row,
                                                                     const ObjectRowOptions &options)
{
    if (!options.useSlidableActions)
        return {};
    SwipeActions actions;
    actions.favorite = bool(options.onFavorite);
    actions.remove = !builtInObjectUuids().contains(row.uuid);
    // Always set, so even a built-in context without a favorite callback is wrapped when swiping
    // is on. Complete and skip keep their false defaults, as contexts have neither.
    actions.edit = true;
    return actions;
}

// An ordinary function that returns the dialog's task without awaiting it, so the texts are looked
// up at the call. The caller must await or detach the result, as swipeFields does.
QCoro::Task<> ListItemsFactory::confirmTaskDelete(QWidget *context, std::function<void()> onDelete)
{
    return showConfirmationDialog(
        context, text("delete_task_dialog_msg"),
        [onDelete] {
            // The callback may be empty; the answer then closes the question without deleting
            // anything.
            if (onDelete)
                onDelete();
        },
        text("delete_task_title"));
}

QCoro::Task<> ListItemsFactory::confirmProjectDelete(QWidget *context,
                                                     std::shared_ptr<const ProjectItemInfo> row,
                                                     std::function<void()> onDelete)
{
    return showConfirmationDialog(
        context, childMessage("delete_project_with_child_msg", "delete_project_dialog_msg", *row),
        [onDelete] {
            if (onDelete)
                onDelete();
        },
        text("delete_project_title"));
}

QCoro::Task<> ListItemsFactory::confirmContextDelete(QWidget *context,
                                                     std::shared_ptr<const ContextItemInfo> row,
                                                     std::function<void()> onDelete)
{
    return showConfirmationDialog(
        context, childMessage("delete_context_with_child_msg", "delete_context_dialog_msg", *row),
        [onDelete] {
            if (onDelete)
                onDelete();
        },
        text("delete_context_title"));
}
