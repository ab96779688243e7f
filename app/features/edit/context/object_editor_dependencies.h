#pragma once

#include "core/common/required.h"
#include "core/domain/usecases/objects/object_command_dependencies.h"
#include "features/shared/popup/object_selection_options.h"

#include <memory>

class AppSettings;

// What the context and folder editors work with, handed in by the shell: the transactions they
// read and write in with the usage-event sender, the object picker of their parent row (none:
// the row opens nothing) and the settings that turn the save sounds on.
struct ObjectEditorDependencies
{
    ObjectCommandDependencies commands;
    ObjectSelectionDialog pickObject;
    Required<AppSettings> settings;
};
