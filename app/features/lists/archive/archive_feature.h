#pragma once

#include "features/lists/common/object_list_dependencies.h"

#include <functional>
#include <memory>

class FeatureContext;
class ListObjectActions;

// The archive's entry: the route "/archive". Its screens read `dependencies`
// and act on their rows with `actions`.
void installArchive(FeatureContext &context, const ObjectListDependencies &dependencies,
                    const std::shared_ptr<ListObjectActions> &actions = {});
