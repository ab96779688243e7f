/*
 * Reads what the project editor needs and then shows the editor in a modal sheet. The three entry
 * points gather their data into an Opening and end in openEditor, the one for a list row by way of
 * the one for a task. The reads are awaited, and the context widget may be destroyed meanwhile, so
 * a QPointer taken before the first await is checked before the widget is used again; when it is
 * gone, no editor is shown. The sheet itself runs detached and is not awaited.
 */
#include "features/edit/project/show_project_dialog.h"

#include "core/common/platform/fold_helper.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/repositories.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/util/uuid_generator.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/platform_modal_bottom_sheet.h"
#include "features/edit/context/context_editor_helper.h"
#include "features/edit/project/edit_project_screen.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace {

// Held as values so that it can be moved into openEditor's coroutine frame and outlive its
// caller's locals. `task` is set only when a task is being converted.
struct Opening
{
    std::optional<QVProject> project;
    std::optional<QVFolder> folder;
    std::optional<QString> contextUuid;
    std::optional<QDateTime> endDate;
    std::optional<bool> isFavorite; // none: the converted task's flag
    bool showOnTopOfPreviousDialog = false;
    EditProjectBloc::OnSaved onSaved;
    bool showMemo = false;
    std::optional<TaskInfo> task;
};

QCoro::Task<> openEditor(QWidget *context, ProjectEditorDependencies services, Opening opening)
{
    QPointer<QWidget> anchor(context);
    QStringList contextUuids;
    // An existing project's own contexts win, even when its list is empty; `contextUuid` counts
    // only without a project.
    if (opening.project)
        contextUuids = opening.project->contextUuids;
    else if (opening.contextUuid)
        contextUuids = { *opening.contextUuid };
    const QList<SelectionListItem> contextItems =
        co_await ContextEditorHelper(services.objects.commands.transactions).toContextItemList(contextUuids);
    // Runs before the anchor check, so the flag is reset even when no editor follows.
    FoldHelper().setNeedsRestartApp(false);
    if (!anchor)
        co_return;

    EditProjectBloc::Inputs inputs;
    inputs.contextItems = contextItems;
    inputs.taskUuid = opening.task ? std::optional(opening.task->uuid) : std::nullopt;
    inputs.project = opening.project;
    inputs.endDate = opening.endDate;
    // An explicit value wins: false stays false even for a favourite task. Unset, a favourite task
    // gives true, and no task gives false.
    inputs.isFavorite = opening.isFavorite.value_or(opening.task && opening.task->isFavorite);
    inputs.onSaved = opening.onSaved;
    inputs.parentFolder = opening.folder;
    inputs.showMemo = opening.showMemo;

    ModalSheetOptions sheet;
    sheet.showOnTopOfPreviousDialog = opening.showOnTopOfPreviousDialog;
    // The dialog's own future ends when it closes; the caller only waits until it is shown.
    AppErrorZone::runDetached([](QCoro::Task<QVariant> shown) -> QCoro::Task<> {
        co_await std::move(shown);
    }(showPlatformModalBottomSheet(
                                                                  anchor,
                                                                  [services, inputs](QWidget *) -> QWidget * {
                                                                      // The builder owns copies of both arguments and so
                                                                      // does not depend on openEditor's frame, which ends
                                                                      // right after the detach.
                                                                      return new EditProjectScreen(services,
                                                                                                   inputs);
                                                                  },
                                                                  sheet)));
}

} // namespace

QCoro::Task<> showProjectDialog(QWidget *context, ProjectEditorDependencies services,
                                ShowProjectDialogOptions options)
{
    QPointer<QWidget> anchor(context);
    // Held for the whole coroutine, because the repositories reference taken from it is used
    // across the awaits.
    const std::shared_ptr<TransactionRunner> transactions = services.objects.commands.transactions;
    Repositories &repositories = transactions->repositories();
    std::optional<QVProject> project;
    if (options.editProjectUuid)
        project = co_await repositories.projects().getProject(*options.editProjectUuid);
    // A given folder wins over the project's stored parent, and an empty string counts as given:
    // with "" for a project inside a folder, the parent is not looked up and the editor opens
    // without a folder.
    std::optional<QString> folderUuid = options.folderUuid;
    if (!folderUuid && project)
        folderUuid = project->parentUuid;
    std::optional<QVFolder> folder;
    if (folderUuid && !folderUuid->isEmpty())
        folder = co_await repositories.folders().getFolder(*folderUuid);
    if (!anchor)
        co_return;
    Opening opening;
    opening.project = std::move(project);
    opening.folder = std::move(folder);
    opening.contextUuid = options.contextUuid;
    opening.endDate = options.endDate;
    // The option is a plain bool, so the optional is set here and openEditor's fallback to a
    // task's flag does not apply.
    opening.isFavorite = options.isFavorite;
    opening.showOnTopOfPreviousDialog = options.showOnTopOfPreviousDialog;
    opening.onSaved = std::move(options.onSaved);
    opening.showMemo = options.showMemo;
    co_await openEditor(anchor, std::move(services), std::move(opening));
}

QCoro::Task<> showTaskToProjectDialog(QWidget *context, ProjectEditorDependencies services, TaskInfo task)
{
    QPointer<QWidget> anchor(context);
    const std::shared_ptr<TransactionRunner> transactions = services.objects.commands.transactions;
    // Even the clock is awaited, hence the anchor check before anything is built.
    const QDateTime now = co_await transactions->repositories().clock().now();
    if (!anchor)
        co_return;
    QVProject project;
    project.objectStatus = QVObjectStatus::defaultStatus;
    project.uuid = newUuidV4();
    project.creationDate = now;
    project.title = task.title;
    project.memo = task.memo;
    project.startDate = task.startDate;
    project.endDate = task.endDate;
    project.isFavorite = task.isFavorite;
    // A linked context without a uuid keeps its place as an empty string: a, none, b becomes "a",
    // "", "b".
    for (const LinkedObjectInfo &linked : std::as_const(task.contextInfoList))
        project.contextUuids.append(linked.uuid.value_or(QString()));
    Opening opening;
    opening.project = std::move(project);
    // Moved only after its fields were copied above. Its uuid tells the editor which task is
    // converted, and its flag supplies the favourite value, as `isFavorite` stays unset here.
    opening.task = std::move(task);
    co_await openEditor(anchor, std::move(services), std::move(opening));
}

QCoro::Task<> showTaskItemInfoToProjectDialog(QWidget *context, ProjectEditorDependencies services,
                                              std::shared_ptr<const TaskItemInfo> row)
{
    // A null row ends quietly without a dialog.
    if (!row)
        co_return;
    TaskInfo task(row->uuid, row->title, row->memo, QVObjectType::task, std::nullopt, std::nullopt,
                  row->isFavorite);
    if (row->datesInfo) {
        task.startDate = row->datesInfo->startDate;
        task.endDate = row->datesInfo->endDate;
    }
    // Nothing has been awaited yet, so the raw pointer can be passed on; the callee sets up its
    // own guard.
    co_await showTaskToProjectDialog(context, std::move(services), std::move(task));
}
