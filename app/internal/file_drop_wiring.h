#pragma once

#include "features/file_selection/file_selection_state.h"
#include "features/shared/file_drop/file_import_dependencies.h"
#include "features/shared/files/files_dependencies.h"
#include "features/shared/files/resource_list_type.h"

class Application;

// The file import's services from the registrations, the app-wide drop holder and the window's
// drop dispatcher; task and file-folder rows hand their drops to the holder.
namespace FileDropWiring {
// The registered attachment store and transactions, the content digest of the file helper.
FileImportDependencies importServices();
FilesDependencies filesServices();
// Provides FileDropBloc to the application and covers its window with the drop dispatcher.
void attach(Application &application);
// The attachment picker's list kinds and the attachment lists' kinds, one for the other.
ResourceListType listTypeOf(FileSelectionListType type);
FileSelectionListType selectionTypeOf(ResourceListType type);
} // namespace FileDropWiring

struct FileFolderDialogDependencies;

// The file-folder dialog's pickers: the object picker for the parent and the attachment picker of
// the stored files on the device.
namespace FileFolderWiring {
FileFolderDialogDependencies dialogServices();
} // namespace FileFolderWiring
