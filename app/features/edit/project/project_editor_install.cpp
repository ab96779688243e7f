/*
 * Connects the project editor to the places that open it. One part registers callbacks on the
 * feature context, for opening a project and for turning a task row or card into one; the other
 * wraps the object picker's creation opener. The callbacks work on their own copy of the
 * dependencies, so they do not rely on the caller's reference later. They start a dialog coroutine
 * through the error zone and return without waiting for its result.
 */
#include "features/edit/project/project_editor_install.h"

#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/navigation/feature_context.h"
#include "features/edit/project/show_project_dialog.h"

#include <QtWidgets/QWidget>

void installProjectEditor(FeatureContext &features, const ProjectEditorDependencies &dependencies)
{
    features.setEditorOpener(
        QVObjectType::project, [current = dependencies](QWidget *context, const EditorRequest &request) {
            if (!context)
                return;
            ShowProjectDialogOptions options;
            // An empty uuid leaves `editProjectUuid` unset, so an empty string is not passed on as
            // a project to edit.
            if (!request.uuid.isEmpty())
                options.editProjectUuid = request.uuid;
            options.contextUuid = request.contextUuid;
            options.endDate = request.endDate;
            options.folderUuid = request.folderUuid;
            options.isFavorite = request.isFavorite;
            options.showMemo = request.showMemo;
            AppErrorZone::runDetached(showProjectDialog(context, current, std::move(options)));
        });
    features.rowActions().taskConverter = [current = dependencies](QWidget *context,
                                                                   std::shared_ptr<const TaskItemInfo> row) {
        if (!context)
            return;
        AppErrorZone::runDetached(showTaskItemInfoToProjectDialog(context, current, std::move(row)));
    };
    features.rowActions().taskCardConverter = [current = dependencies](QWidget *context,
                                                                       const TaskInfo &task) {
        if (!context)
            return;
        AppErrorZone::runDetached(showTaskToProjectDialog(context, current, task));
    };
}

ObjectCreationOpener projectCreationOpener(const ProjectEditorDependencies &dependencies,
                                           ObjectCreationOpener others)
{
    return [current = dependencies, others](QWidget *over, SelectionType type,
                                            std::function<void(SelectionListItem)> onSaved) {
        // The kind is tested before `over`, so a request for another kind reaches `others` even
        // when `over` is null. An empty `others` makes such a request do nothing.
        if (type != SelectionType::project) {
            if (others)
                others(over, type, std::move(onSaved));
            return;
        }
        if (!over)
            return;
        ShowProjectDialogOptions options;
        options.showOnTopOfPreviousDialog = true;
        // Turns the saved project into a picker row: the stored icon id becomes a glyph, and the
        // uuid and title are copied. A caller that passed no `onSaved` still gets the editor, only
        // without the report.
        options.onSaved = [onSaved](const QVProject &project) {
            SelectionListItem item;
            item.uuid = project.uuid;
            item.icon = IconHelper::projectIconBy(int(project.iconId));
            item.title = project.title;
            if (onSaved)
                onSaved(item);
        };
        AppErrorZone::runDetached(showProjectDialog(over, current, std::move(options)));
    };
}
