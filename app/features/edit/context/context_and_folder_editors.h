#pragma once

#include "features/edit/context/object_editor_dependencies.h"

#include <functional>

class FeatureContext;

// Makes the editor entries of the rows, menus and trees for contexts and folders open the context
// and folder editors; without transactions nothing opens.
void installContextAndFolderEditors(FeatureContext &context, const ObjectEditorDependencies &dependencies);

// The opener of the object picker's create row: the context or folder editor for a new object on
// top of the picker; the saved object comes back as the picker's row. Other kinds open nothing.
ObjectCreationOpener contextAndFolderCreationOpener(const ObjectEditorDependencies &dependencies);
