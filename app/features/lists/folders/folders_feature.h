#pragma once

#include "features/lists/common/object_list_dependencies.h"

#include <functional>
#include <memory>

class FeatureContext;
class ListObjectActions;

// The folder tree's entries: the routes "projects" (the root level) and "folder"
// (/folder/<uuid>/<routeId>). Its screens read `dependencies` and act on
// their rows with `actions`.
void installFolders(FeatureContext &context, const ObjectListDependencies &dependencies,
                    const std::shared_ptr<ListObjectActions> &actions = {});
