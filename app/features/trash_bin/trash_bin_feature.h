#pragma once

#include "features/trash_bin/trash_bin_dependencies.h"

#include <functional>

class FeatureContext;

// Installs "/trash_bin"; each screen gets the services `services` gives at its creation.
void installTrashBin(FeatureContext &context, std::function<TrashBinDependencies()> services);
