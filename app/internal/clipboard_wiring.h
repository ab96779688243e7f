#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QString>

#include <memory>

class ClipboardHelper;
class ClipboardManager;
class FeatureContext;
class QWidget;

// The in-app object clipboard in the application: the registered `ClipboardManager`, the shared
// paste rules, the copy entries of the row menus and the paste pair over the list pages.
namespace ClipboardWiring {
// The registered clipboard; null when the locator has none.
std::shared_ptr<ClipboardManager> manager();
// The one set of paste rules, made at the first request; null without a clipboard.
ClipboardHelper *helper();
// The start-up's clipboard step.
void init();
// Connects the row menus to the clipboard and contributes the paste pair over the list pages and
// the pages of tiles.
void install(FeatureContext &context);

// Starts a copy by uuid (tree, inspector); failures go to the handler of uncaught errors.
void copyToClipboard(QString uuid, QVObjectType type);
bool canPaste(const QString &location);
void paste(QWidget *context, const QString &location);
} // namespace ClipboardWiring
