#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/widgets/lists/list_item_info.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <memory>
#include <optional>

class ClipboardHelper;
class ClipboardManager;
class ServiceLocator;
class QWidget;

// The in-app object clipboard of one program: its clipboard manager and the paste rules over its
// application's navigation and its settings. One among each program's services; copies and
// failures of a paste go to the handler of uncaught errors.
class ProgramClipboard
{
public:
    // Over the clipboard manager and the application of the program whose services `locator`
    // holds; the settings are read when a paste needs them.
    explicit ProgramClipboard(ServiceLocator &locator);
    ~ProgramClipboard();

    const std::shared_ptr<ClipboardManager> &manager() const { return m_manager; }

    void copy(ListItemRef row, std::optional<QDateTime> date) const;
    void copy(QString uuid, QVObjectType type) const;
    bool canPaste(const QString &location) const;
    void paste(QWidget *context, const QString &location) const;

private:
    std::shared_ptr<ClipboardManager> m_manager;
    std::unique_ptr<ClipboardHelper> m_rules;
};
