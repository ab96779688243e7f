/*
 * Opens the context editor by turning the dialog options into the request of an editor function
 * shared between object kinds, and adds how a context is read by its uuid.
 */
#include "features/edit/context/show_context_dialog.h"

#include "core/domain/repository/context_repository.h"
#include "features/edit/context/edit_context_screen.h"
#include "features/edit/context/show_parented_object_editor.h"

QCoro::Task<> showContextDialog(QWidget *context, ObjectEditorDependencies services,
                                ShowContextDialogOptions options)
{
    ParentedEditorRequest<QVContext> request {
        .editUuid = std::move(options.editContextUuid),
        .parentUuid = std::move(options.parentContextUuid),
        .isFavorite = options.isFavorite,
        .onSaved = std::move(options.onSaved),
        .showMemo = options.showMemo,
        .showOnTopOfPreviousDialog = options.showOnTopOfPreviousDialog,
        .read = [](Repositories &repositories,
                   QString uuid) { return repositories.contexts().getContext(uuid); },
    };
    // Hands on the shared function's task without being a coroutine itself, so the options are
    // moved out before the task is returned.
    return showParentedObjectEditor<QVContext, EditContextScreen>(context, std::move(services),
                                                                  std::move(request));
}
