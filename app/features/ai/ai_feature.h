#pragma once

#include "features/ai/ai_dependencies.h"

#include <functional>

class FeatureContext;

// Installs "/ai", "/ai_dialog/:aiDialogData" and "/ai_dialog_history", whose screens work with
// `services`.
void installAi(FeatureContext &context, const AiDependencies &services);
