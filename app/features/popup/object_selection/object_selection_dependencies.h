#pragma once

#include "core/domain/usecases/objects/object_command_dependencies.h"
#include "features/shared/popup/object_selection_options.h"

// What the object picker works with, handed in by the shell: the object commands' transactions,
// and the opener of the editors behind the create row (none: the create row is disabled).
struct ObjectSelectionDependencies
{
    ObjectCommandDependencies commands;
    ObjectCreationOpener creationOpener;
};
