/*
 * Connects the app's generic editor requests to the task editor: it registers an opener for the
 * task type that translates a request into dialog options and starts the dialog.
 */
#include "features/edit/task/task_editor_install.h"

#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/navigation/feature_context.h"

#include <QtWidgets/QWidget>

ShowTaskDialogOptions taskDialogOptionsOf(const EditorRequest &request)
{
    ShowTaskDialogOptions options;
    options.attachments = request.attachments;
    options.contextUuid = request.contextUuid;
    // An empty uuid means a new task, so the option is left unset instead of holding an empty
    // string.
    if (!request.uuid.isEmpty())
        options.editTaskUuid = request.uuid;
    options.endDate = request.endDate;
    options.isFavorite = request.isFavorite;
    options.memo = request.memo;
    options.projectUuid = request.projectUuid;
    options.selectedDate = request.selectedDate;
    options.showMemo = request.showMemo;
    options.showResources = request.showResources;
    options.title = request.title;
    return options;
}

void installTaskEditor(FeatureContext &features, const TaskDialogDependencies &dependencies)
{
    // The opener keeps its own copy of the dependencies, as it is called after this function has
    // returned.
    features.setEditorOpener(
        QVObjectType::task, [current = dependencies](QWidget *context, const EditorRequest &request) {
            if (!context)
                return;
            AppErrorZone::runDetached(showTaskDialog(context, current, taskDialogOptionsOf(request)));
        });
}
