#pragma once

#include "features/file_selection/file_selection_state.h"
#include "features/shared/file_drop/file_import_dependencies.h"
#include "features/shared/files/files_dependencies.h"
#include "features/shared/files/resource_list_type.h"
#include "internal/service_locator.h"

class Application;

// The file import's services from the registrations, the app-wide drop holder and the window's
// drop dispatcher; task and file-folder rows hand their drops to the holder.
namespace FileDropWiring {
// The attachment store, transactions and import queue of the program's services in `locator`; the
// imports report their progress to the view of that program's application.
FileImportDependencies importServices(ServiceLocator &locator = ServiceLocator::instance());
FilesDependencies filesServices(ServiceLocator &locator = ServiceLocator::instance());
// Provides FileDropBloc to the application of the program whose services are in `locator`, shows
// that program's import progress in it and covers its window with the drop dispatcher.
void attach(Application &application, ServiceLocator &locator = ServiceLocator::instance());
// The attachment picker's list kinds and the attachment lists' kinds, one for the other.
ResourceListType listTypeOf(FileSelectionListType type);
FileSelectionListType selectionTypeOf(ResourceListType type);
} // namespace FileDropWiring

struct FileFolderDialogDependencies;

// The file-folder dialog's pickers: the object picker for the parent and the attachment picker of
// the stored files on the device.
namespace FileFolderWiring {
FileFolderDialogDependencies dialogServices(ServiceLocator &locator = ServiceLocator::instance());
} // namespace FileFolderWiring
