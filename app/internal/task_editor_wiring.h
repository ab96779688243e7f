#pragma once

#include "features/edit/task/show_task_dialog.h"
#include "internal/service_locator.h"

#include <memory>

struct DateTimePickers;
class WindowManager;

// The task editor's services from the registrations, and the quit path that lets its saves end.
namespace TaskEditorWiring {
TaskDialogDependencies services(std::shared_ptr<DateTimePickers> pickers, ObjectSelectionDialog pickObject,
                                ServiceLocator &locator = ServiceLocator::instance());
// Quitting (the window's close, the tray's exit) first closes the open panels, so that an open
// task editor saves as on any back request, and waits for the running task saves before the
// application ends.
void guardQuit(WindowManager &windowManager);
} // namespace TaskEditorWiring
