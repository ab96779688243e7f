#pragma once

#include "features/trash_bin/trash_bin_dependencies.h"

#include <functional>

class FeatureContext;

// Installs "/trash_bin", whose screens work with `services`.
void installTrashBin(FeatureContext &context, const TrashBinDependencies &services);
