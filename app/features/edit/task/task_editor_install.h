#pragma once

#include "features/edit/task/show_task_dialog.h"

#include <functional>

class FeatureContext;
struct EditorRequest;

// The editor request of a row, a menu or a link as the task editor's arguments.
ShowTaskDialogOptions taskDialogOptionsOf(const EditorRequest &request);

// Makes the task entries of the rows (edit, memo and attachment shortcuts), the creation menus
// and the links open the task editor; without transactions nothing opens.
void installTaskEditor(FeatureContext &context, const TaskDialogDependencies &dependencies);
