#pragma once

#include "core/domain/usecases/objects/object_command_dependencies.h"
#include "features/lists/common/object_list_dependencies.h"

class ContextRepository;

// What the priority matrix reads from and writes with: the lists' repositories, the contexts (a
// priority context the user deleted takes no more objects) and the object commands that add a
// priority.
struct PriorityContextDependencies
{
    ObjectListDependencies lists;
    Required<ContextRepository> contexts;
    ObjectCommandDependencies commands;
};
