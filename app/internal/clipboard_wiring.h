#pragma once

#include "internal/service_locator.h"

class FeatureContext;

// The in-app object clipboard in the application: the clipboard's start-up step, the copy entries
// of the row menus and the paste pair over the list pages, each over the program's own clipboard
// (ProgramClipboard).
namespace ClipboardWiring {
// The start-up's clipboard step.
void init(ServiceLocator &locator = ServiceLocator::instance());
// Connects the row menus to the program's clipboard and contributes the paste pair over the list
// pages and the pages of tiles.
void install(FeatureContext &context, ServiceLocator &locator);
} // namespace ClipboardWiring
