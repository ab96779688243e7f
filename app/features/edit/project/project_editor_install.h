#pragma once

#include "features/edit/project/project_editor_dependencies.h"

#include <functional>

class FeatureContext;

// Makes the project entries of the rows, menus and trees open the project editor, and the
// "convert_to_project" entry of task rows turn the task into a project; without transactions
// nothing opens.
void installProjectEditor(FeatureContext &context, const ProjectEditorDependencies &dependencies);

// The object picker's create row for projects: the project editor for a new project on top of the
// picker; the saved project comes back as the picker's row. Other kinds go to `others`.
ObjectCreationOpener projectCreationOpener(const ProjectEditorDependencies &dependencies,
                                           ObjectCreationOpener others);
