#pragma once

#include "features/lists/common/object_list_dependencies.h"

#include <functional>
#include <memory>

class FeatureContext;
class ListObjectActions;

// The folder tree's entries: the routes "projects" (the root level) and "folder"
// (/folder/<uuid>/<routeId>). `dependencies` and `actions` are asked for each new screen.
void installFolders(FeatureContext &context, std::function<ObjectListDependencies()> dependencies,
                    std::function<std::shared_ptr<ListObjectActions>()> actions = {});
