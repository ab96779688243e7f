#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <utility>

class WidgetStore;

// The kinds of home-screen widget, by provider class name (also the prefix of their keys).
namespace WidgetNames {
inline const QString compact = QStringLiteral("com.kelvroworks.qv2.widget.CompactWidget");
inline const QString menu = QStringLiteral("com.kelvroworks.qv2.widget.MenuWidget");
inline const QString general = QStringLiteral("com.kelvroworks.qv2.widget.GeneralWidget");
inline const QString project = QStringLiteral("com.kelvroworks.qv2.widget.ProjectWidget");
inline const QString context = QStringLiteral("com.kelvroworks.qv2.widget.ContextWidget");
// In refresh order.
const QStringList &all();
} // namespace WidgetNames

// What the general widget lists.
enum class GeneralWidgetMode { today, tomorrow, vornBox, favorites };

// Reads what the widgets' native side stored: the placed instances of each kind and each
// instance's configuration. A missing or malformed configuration fails with QVException.
class AWConfigManager
{
public:
    explicit AWConfigManager(std::shared_ptr<WidgetStore> store);

    // Name + "_ids" holds the instance ids joined by ",". Only kinds with ids, in table order.
    QCoro::Task<QList<std::pair<QString, QList<int>>>> widgetIdsMap() const;
    // {"parentObject": {"uuid": …}} of a project or context instance.
    QCoro::Task<QString> widgetParentUuid(int widgetId, QString widgetName) const;
    // {"widgetMode": index} of a general instance.
    QCoro::Task<GeneralWidgetMode> generalWidgetMode(int widgetId) const;

    static QString configKey(const QString &widgetName, int widgetId);

private:
    std::shared_ptr<WidgetStore> m_store;
};
