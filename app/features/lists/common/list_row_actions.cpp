/*
 * Routes what a user does on a list row to handlers found in the widget environment of the row's
 * context. Each call looks the handlers up through handlersOf, so different parts of the window
 * can supply different ones. Direct actions do nothing when their handler is absent, except
 * openLocation, which falls back to navigation. The conversion and copy methods instead return a
 * function to run later, or an empty one when the action is unavailable.
 */
#include "features/lists/common/list_row_actions.h"

#include "core/domain/model/task_info.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/navigation/build_context_ext.h"
#include "core/presentation/widgets/lists/lazy_list_row.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/widget_environment.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

// Returns null for a null context, so callers must test the result before using it. The shared
// pointer keeps the handlers alive for as long as the caller holds it.
std::shared_ptr<const RowActionHandlers> ListRowActions::handlersOf(const QWidget *context)
{
    return context ? WidgetEnvironment::of(context).rowActions : nullptr;
}

void ListRowActions::openLocation(const QWidget *context, const QString &location)
{
    // A location handler replaces the normal navigation entirely; the push below runs only without
    // one.
    if (const auto handlers = handlersOf(context); handlers && handlers->location) {
        handlers->location(location);
        return;
    }
    BuildContextExt::goBranchAndPushUnique(context, location);
}

void ListRowActions::showTaskCard(QWidget *context, std::optional<QDateTime> date, QString uuid)
{
    if (const auto handlers = handlersOf(context); handlers && handlers->taskCard)
        handlers->taskCard(context, date, uuid);
}

void ListRowActions::showEditor(QWidget *context, const EditorRequest &request)
{
    const auto handlers = handlersOf(context);
    if (!handlers)
        return;
    const auto opener = handlers->editors.find(request.objectType);
    // An entry may exist but hold an empty function, and calling that would throw, so both
    // conditions are checked.
    if (opener != handlers->editors.end() && opener->second)
        opener->second(context, request);
}

void ListRowActions::editRow(QWidget *context, const ListItemInfo &row, const EditorRequest &request)
{
    // Rows of other types have no cancelled flag and go straight to the editor.
    const auto *status = dynamic_cast<const ObjectStatusContainerItem *>(&row);
    if (status && status->cancelled) {
        // Without a context the message can't be shown, but the editor still stays closed for a
        // cancelled object.
        if (context)
            AppErrorZone::runDetached(showEditCancelledObjectError(context));
        return;
    }
    showEditor(context, request);
}

void ListRowActions::showObjectSelection(QWidget *context, const ObjectSelectionRequest &request)
{
    if (const auto handlers = handlersOf(context); handlers && handlers->selection)
        handlers->selection(context, request);
}

void ListRowActions::dropFiles(const QWidget *context, QVObjectType parentType, QString parentUuid,
                               QStringList files, std::optional<QVFileFolderType> folderType)
{
    if (const auto handlers = handlersOf(context); handlers && handlers->fileDrop)
        handlers->fileDrop(parentType, parentUuid, files, folderType);
}

bool ListRowActions::canFolderTakeFiles(const QWidget *context, const QString &folderUuid,
                                        QVFileFolderType type, const QStringList &fileNames)
{
    const auto handlers = handlersOf(context);
    // Without handlers or a folderFiles test the answer is false, so files are refused by default.
    return handlers && handlers->folderFiles && handlers->folderFiles(folderUuid, type, fileNames);
}

std::function<void()> ListRowActions::taskConversion(QWidget *context,
                                                     std::shared_ptr<const TaskItemInfo> row)
{
    auto handlers = handlersOf(context);
    // The empty function tells the caller that conversion isn't available; it has to be tested
    // before it is called.
    if (!handlers || !handlers->taskConverter || !row)
        return {};
    // The action may run long after this call. It keeps the handlers and the row alive itself, but
    // only watches the widget, and does nothing once that is destroyed. shownRow is applied when
    // the action runs, not when it is created.
    return [owner = QPointer<QWidget>(context), handlers = std::move(handlers), row] {
        if (owner)
            handlers->taskConverter(owner, shownRow(row));
    };
}

std::function<void()> ListRowActions::taskCardConversion(QWidget *context, const TaskInfo &task)
{
    auto handlers = handlersOf(context);
    if (!handlers || !handlers->taskCardConverter)
        return {};
    // The task is captured by value because the caller's reference may be gone by the time the
    // action runs.
    return [owner = QPointer<QWidget>(context), handlers = std::move(handlers), task] {
        if (owner)
            handlers->taskCardConverter(owner, task);
    };
}

std::function<void()> ListRowActions::copyAction(const QWidget *context, const ListItemInfo &row,
                                                 std::optional<QDateTime> date)
{
    auto handlers = handlersOf(context);
    if (!handlers || !handlers->copy)
        return {};
    // Keeps the result of copyWith, since the referenced row may not outlive the action. No widget
    // guard is needed, as the copy handler isn't given the context.
    return [handlers = std::move(handlers), row = row.copyWith(), date] { handlers->copy(row, date); };
}
