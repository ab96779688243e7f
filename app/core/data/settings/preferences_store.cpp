#include "core/data/settings/preferences_store.h"

#include "core/common/run_off_thread.h"
#include "core/domain/settings/settings_exceptions.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QSaveFile>
#include <QtCore/QThreadPool>

#include <map>
#include <utility>

namespace {

// The stores alive in this process, by absolute file path. Never destroyed: a store held by another
// static (the localisation's) goes after this function's statics at exit and still unregisters.
std::map<QString, std::weak_ptr<PreferencesStore>> &openStores()
{
    static auto *const stores = new std::map<QString, std::weak_ptr<PreferencesStore>>;
    return *stores;
}

std::shared_ptr<PreferencesStore> aliveStore(const QString &path)
{
    const auto found = openStores().find(path);
    return found == openStores().end() ? nullptr : found->second.lock();
}

// Paths of preferences files found malformed and set aside in this run, not yet told to the user.
QStringList &setAsideFiles()
{
    static QStringList files;
    return files;
}

// Paths of preferences files that could not be read in this run, not yet told to the user.
QStringList &unreadableFiles()
{
    static QStringList files;
    return files;
}

struct LoadedFile
{
    QJsonObject values;
    bool unreadable = false;
};

LoadedFile loadFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    // A file that cannot be read (a folder in its place, another owner's file) must not stop every
    // start either; it is left as it is, and each preference falls back to its default.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        qWarning("The preferences file %s cannot be read (%s); defaults are used", qPrintable(path),
                 qPrintable(QFileInfo(path).isDir() ? QStringLiteral("it is a folder") : file.errorString()));
        return { {}, true };
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    file.close();
    if (parseError.error == QJsonParseError::NoError && document.isObject())
        return { document.object() };
    // A damaged file must not stop every start: it is kept beside the store for inspection and the
    // store starts empty, so each preference falls back to its default.
    const QString badPath = path + QStringLiteral(".bad");
    QFile::remove(badPath);
    if (!QFile::rename(path, badPath))
        throw PreferencesStoreException(
            QStringLiteral("Cannot set aside the malformed preferences file %1").arg(path));
    qWarning("The preferences file %s is malformed (%s); it was kept as %s and defaults are used",
             qPrintable(path),
             qPrintable(parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                     : QStringLiteral("wrong top level")),
             qPrintable(badPath));
    return {};
}

void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit())
        throw PreferencesStoreException(
            QStringLiteral("Cannot write the preferences file %1: %2").arg(path, file.errorString()));
}

QString kindName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return QStringLiteral("boolean");
    case QJsonValue::Double:
        return value.toVariant().typeId() == QMetaType::LongLong ? QStringLiteral("integer")
                                                                 : QStringLiteral("floating-point number");
    case QJsonValue::String:
        return QStringLiteral("text");
    case QJsonValue::Array:
        return QStringLiteral("list");
    case QJsonValue::Object:
        return QStringLiteral("object");
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("null");
}

[[noreturn]] void throwWrongKind(const QString &key, const QString &expected, const QJsonValue &found)
{
    throw SettingTypeException(
        QStringLiteral("The preference \"%1\" holds a %2, not a %3").arg(key, kindName(found), expected));
}

} // namespace

QCoro::Task<std::shared_ptr<PreferencesStore>> PreferencesStore::open(QString filePath)
{
    const QString path = QFileInfo(filePath).absoluteFilePath();
    if (auto store = aliveStore(path))
        co_return store;
    const bool existed = QFile::exists(path);
    LoadedFile loaded = co_await runOffThread([path] { return loadFile(path); });
    if (existed && !QFile::exists(path) && !setAsideFiles().contains(path))
        setAsideFiles().append(path);
    if (loaded.unreadable && !unreadableFiles().contains(path))
        unreadableFiles().append(path);
    // Another caller may have opened the same file meanwhile: share its store.
    if (auto store = aliveStore(path))
        co_return store;
    std::shared_ptr<PreferencesStore> store(new PreferencesStore(path, std::move(loaded.values)));
    openStores()[path] = store;
    co_return store;
}

QStringList PreferencesStore::takeSetAsideFiles()
{
    return std::exchange(setAsideFiles(), {});
}

QStringList PreferencesStore::takeUnreadableFiles()
{
    return std::exchange(unreadableFiles(), {});
}

PreferencesStore::PreferencesStore(QString filePath, QJsonObject values)
    : m_filePath(std::move(filePath))
    , m_values(std::move(values))
    , m_writer(std::make_unique<QThreadPool>())
{
    // One writer thread keeps the writes in the order of the changes.
    m_writer->setMaxThreadCount(1);
}

PreferencesStore::~PreferencesStore()
{
    // Pending writes finish before the store goes (the pool's destructor waits for them).
    const auto found = openStores().find(m_filePath);
    if (found != openStores().end() && found->second.expired())
        openStores().erase(found);
}

bool PreferencesStore::contains(const QString &key) const
{
    return m_values.contains(key);
}

std::optional<bool> PreferencesStore::boolValue(const QString &key) const
{
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        return std::nullopt;
    if (!found->isBool())
        throwWrongKind(key, QStringLiteral("boolean"), *found);
    return found->toBool();
}

std::optional<qint64> PreferencesStore::intValue(const QString &key) const
{
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        return std::nullopt;
    if (!found->isDouble() || found->toVariant().typeId() != QMetaType::LongLong)
        throwWrongKind(key, QStringLiteral("integer"), *found);
    return found->toInteger();
}

std::optional<QString> PreferencesStore::textValue(const QString &key) const
{
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        return std::nullopt;
    if (!found->isString())
        throwWrongKind(key, QStringLiteral("text"), *found);
    return found->toString();
}

std::optional<StoredSetting> PreferencesStore::value(const QString &key, StoredSettingKind kind) const
{
    switch (kind) {
    case StoredSettingKind::boolean:
        return boolValue(key);
    case StoredSettingKind::integer:
        return intValue(key);
    case StoredSettingKind::text:
        return textValue(key);
    }
    return std::nullopt;
}

QCoro::Task<bool> PreferencesStore::setBool(QString key, bool value)
{
    m_values.insert(key, value);
    return persist();
}

QCoro::Task<bool> PreferencesStore::setInt(QString key, qint64 value)
{
    m_values.insert(key, value);
    return persist();
}

QCoro::Task<bool> PreferencesStore::setText(QString key, QString value)
{
    m_values.insert(key, value);
    return persist();
}

QCoro::Task<bool> PreferencesStore::setValue(QString key, StoredSetting value)
{
    m_values.insert(key, std::visit([](const auto &held) { return QJsonValue(held); }, value));
    return persist();
}

QCoro::Task<bool> PreferencesStore::remove(QString key)
{
    m_values.remove(key);
    return persist();
}

QCoro::Task<bool> PreferencesStore::persist()
{
    // The snapshot is taken now, so a later change never reaches the file before this one.
    QByteArray contents = QJsonDocument(m_values).toJson(QJsonDocument::Indented);
    co_await runOffThread([path = m_filePath, contents = std::move(contents)] { writeFile(path, contents); },
                          m_writer.get());
    co_return true;
}
