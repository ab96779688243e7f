#pragma once

#include "features/ai/ai_dependencies.h"

#include <functional>

class FeatureContext;

// Installs "/ai", "/ai_dialog/:aiDialogData" and "/ai_dialog_history"; each screen gets the
// services `services` gives at its creation.
void installAi(FeatureContext &context, std::function<AiDependencies()> services);
