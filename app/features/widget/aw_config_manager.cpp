/*
 * Reads the lists of placed widget instances and their JSON configurations from the key-value
 * store and checks them before handing them on. The public methods build the key and pass it with
 * a copy of the store pointer to a free coroutine, so a running task does not depend on the
 * manager object. Nothing is cached: a second call reads the store again.
 */
#include "features/widget/aw_config_manager.h"

#include "core/common/qv_exception.h"
#include "features/widget/widget_store.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

const QStringList &WidgetNames::all()
{
    static const QStringList names { compact, menu, general, project, context };
    return names;
}

namespace {

// Shared first step of readParentUuid and readMode. The parameters are taken by value because the
// coroutine may suspend, and references to a caller's temporaries, such as a freshly built key,
// would then dangle.
QCoro::Task<QJsonObject> readConfig(std::shared_ptr<WidgetStore> store, QString key)
{
    const std::optional<QString> text = co_await store->value(key);
    if (!text)
        throw QVException(QStringLiteral("No widget configuration under ") + key);
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (!document.isObject())
        throw QVException(QStringLiteral("Malformed widget configuration under ") + key);
    co_return document.object();
}

QCoro::Task<QList<std::pair<QString, QList<int>>>> readIds(std::shared_ptr<WidgetStore> store)
{
    QList<std::pair<QString, QList<int>>> result;
    for (const QString &name : WidgetNames::all()) {
        const std::optional<QString> text = co_await store->value(name + QStringLiteral("_ids"));
        QList<int> ids;
        if (text) {
            // Empty pieces are dropped and blanks trimmed, so "12,, 15," gives 12 and 15. A piece
            // made only of blanks is not empty and fails the number check below.
            for (const QString &piece : text->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool ok = false;
                const int id = piece.trimmed().toInt(&ok, 10);
                // One bad id fails the whole map, including the kinds already read.
                if (!ok)
                    throw QVException(QStringLiteral("Malformed widget id: ") + piece);
                ids.append(id);
            }
        }
        if (!ids.isEmpty())
            result.append({ name, ids });
    }
    co_return result;
}

QCoro::Task<QString> readParentUuid(std::shared_ptr<WidgetStore> store, QString key)
{
    const QJsonObject config = co_await readConfig(store, key);
    // A missing or wrongly typed "parentObject" turns into an empty object here, so the string
    // check below covers those cases too.
    const QJsonValue uuid =
        config.value(QStringLiteral("parentObject")).toObject().value(QStringLiteral("uuid"));
    if (!uuid.isString())
        throw QVException(QStringLiteral("No parent object in ") + key);
    co_return uuid.toString();
}

QCoro::Task<GeneralWidgetMode> readMode(std::shared_ptr<WidgetStore> store, QString key)
{
    const QJsonObject config = co_await readConfig(store, key);
    const QJsonValue mode = config.value(QStringLiteral("widgetMode"));
    // toInt(-1) also gives -1 for a fractional number, so 1.5 is refused like a text or a missing
    // value. Valid indexes run from 0 (today) to 3 (favorites); the cast below relies on the order
    // of the enum.
    const int index = mode.isDouble() ? mode.toInt(-1) : -1;
    if (index < 0 || index > int(GeneralWidgetMode::favorites))
        throw QVException(QStringLiteral("No widget mode in ") + key);
    co_return GeneralWidgetMode(index);
}

} // namespace

AWConfigManager::AWConfigManager(std::shared_ptr<WidgetStore> store)
    : m_store(std::move(store))
{ }

// Id 12 gives the widget name followed by "_12_config"; the text must match the key the
// configuration was stored under.
QString AWConfigManager::configKey(const QString &widgetName, int widgetId)
{
    return widgetName + QLatin1Char('_') + QString::number(widgetId) + QStringLiteral("_config");
}

QCoro::Task<QList<std::pair<QString, QList<int>>>> AWConfigManager::widgetIdsMap() const
{
    return readIds(m_store);
}

QCoro::Task<QString> AWConfigManager::widgetParentUuid(int widgetId, QString widgetName) const
{
    return readParentUuid(m_store, configKey(widgetName, widgetId));
}

QCoro::Task<GeneralWidgetMode> AWConfigManager::generalWidgetMode(int widgetId) const
{
    return readMode(m_store, configKey(WidgetNames::general, widgetId));
}
