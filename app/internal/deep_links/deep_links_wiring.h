#pragma once

#include "internal/deep_links/x_callback_url_manager.h"

#include <QtCore/QStringList>

#include <memory>

class ProgramApplication;

// The links of the running program: the manager over the application's services, and the two ways
// links arrive (the first start's command line and later starts through the local socket).
namespace DeepLinksWiring {
// The manager acting in the program's application `shown`.
std::shared_ptr<XCallbackUrlManager> createManager(std::shared_ptr<const ProgramApplication> shown);
// Starts receiving links from later starts and handles the first start's links (arguments that
// begin with "quorvel:"; the other arguments stay ignored).
void start(const QStringList &arguments);
} // namespace DeepLinksWiring
