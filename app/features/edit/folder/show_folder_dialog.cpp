/*
 * Translates the folder options into the request of the generic editor opener. The one
 * folder-specific step is `read`, which serves for both the edited folder and its parent.
 */
#include "features/edit/folder/show_folder_dialog.h"

#include "core/domain/repository/folder_repository.h"
#include "features/edit/context/show_parented_object_editor.h"
#include "features/edit/folder/edit_folder_screen.h"

QCoro::Task<> showFolderDialog(QWidget *context, ObjectEditorDependencies services,
                               ShowFolderDialogOptions options)
{
    // Designated initialisers must follow the order in which ParentedEditorRequest declares its
    // fields.
    ParentedEditorRequest<QVFolder> request {
        .editUuid = std::move(options.editFolderUuid),
        .parentUuid = std::move(options.parentFolderUuid),
        .isFavorite = options.isFavorite,
        .onSaved = std::move(options.onSaved),
        .showMemo = options.showMemo,
        .showOnTopOfPreviousDialog = options.showOnTopOfPreviousDialog,
        .read = [](Repositories &repositories,
                   QString uuid) { return repositories.folders().getFolder(uuid); },
    };
    // Not a coroutine itself: the opener's task goes straight to the caller.
    return showParentedObjectEditor<QVFolder, EditFolderScreen>(context, std::move(services),
                                                                std::move(request));
}
