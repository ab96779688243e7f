/*
 * Connects requests to edit or create a context or folder with the two dialogs that do it. One
 * function registers an opener per object type with the feature context; the other returns a
 * single opener that branches on the selection type. Both fill a dialog options struct and start
 * the dialog as a detached task, so the opener itself has nothing to return. A saved object comes
 * back only through the onSaved callback, which the creation opener sets and the installed editors
 * leave unset.
 */
#include "features/edit/context/context_and_folder_editors.h"

#include "core/domain/model/qv_folder.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/navigation/feature_context.h"
#include "features/edit/context/show_context_dialog.h"
#include "features/edit/folder/show_folder_dialog.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace {

constexpr QChar folderGlyph(0xE80E);

// An empty uuid becomes an unset option, the same state in which the creation opener below leaves
// it for a new object; a filled one names the object to edit.
std::optional<QString> uuidOf(const EditorRequest &request)
{
    return request.uuid.isEmpty() ? std::nullopt : std::optional(request.uuid);
}

} // namespace

void installContextAndFolderEditors(FeatureContext &features, const ObjectEditorDependencies &dependencies)
{
    // The dependencies are copied into the opener because it is called later, when the reference
    // passed in here may no longer be valid.
    features.setEditorOpener(
        QVObjectType::context, [current = dependencies](QWidget *context, const EditorRequest &request) {
            if (!context)
                return;
            ShowContextDialogOptions options;
            options.editContextUuid = uuidOf(request);
            options.isFavorite = request.isFavorite;
            options.parentContextUuid = request.parentContextUuid;
            options.showMemo = request.showMemo;
            AppErrorZone::runDetached(showContextDialog(context, current, std::move(options)));
        });
    features.setEditorOpener(
        QVObjectType::folder, [current = dependencies](QWidget *context, const EditorRequest &request) {
            if (!context)
                return;
            ShowFolderDialogOptions options;
            options.editFolderUuid = uuidOf(request);
            options.isFavorite = request.isFavorite;
            options.parentFolderUuid = request.parentFolderUuid;
            options.showMemo = request.showMemo;
            AppErrorZone::runDetached(showFolderDialog(context, current, std::move(options)));
        });
}

ObjectCreationOpener contextAndFolderCreationOpener(const ObjectEditorDependencies &dependencies)
{
    return [current = dependencies](QWidget *over, SelectionType type,
                                    std::function<void(SelectionListItem)> onSaved) {
        if (!over)
            return;
        if (type == SelectionType::context) {
            ShowContextDialogOptions options;
            options.showOnTopOfPreviousDialog = true;
            // The caller's onSaved is captured by value, as it must outlive this call and wait for
            // the dialog to save. It is tested before use because calling an empty std::function
            // throws.
            options.onSaved = [onSaved](const QVContext &context) {
                SelectionListItem item;
                item.uuid = context.uuid;
                item.icon = IconHelper::contextIconBy(context.uuid);
                item.title = context.title;
                if (onSaved)
                    onSaved(item);
            };
            AppErrorZone::runDetached(showContextDialog(over, current, std::move(options)));
        } else if (type == SelectionType::folder) {
            ShowFolderDialogOptions options;
            options.showOnTopOfPreviousDialog = true;
            options.onSaved = [onSaved](const QVFolder &folder) {
                SelectionListItem item;
                item.uuid = folder.uuid;
                // Folders share one glyph, whereas a context's icon is looked up from its uuid.
                item.icon = folderGlyph;
                item.title = folder.title;
                if (onSaved)
                    onSaved(item);
            };
            AppErrorZone::runDetached(showFolderDialog(over, current, std::move(options)));
        }
    };
}
