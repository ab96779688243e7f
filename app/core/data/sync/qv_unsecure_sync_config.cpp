/*
 * Maps the sync settings onto rows of a key/value table. The public getters and setters bind a
 * setting to its key and go through a small set of typed helpers, which turn the table's QVariant
 * into an optional string, an optional integer or a list of names and back. An absent row and a
 * cleared one read alike, while a value of another type throws instead of being converted. Nothing
 * is cached here: each read asks the table again.
 */
#include "core/data/sync/qv_unsecure_sync_config.h"

#include "core/data/sync/config_table.h"
#include "core/data/sync/data_source_config_table.h"

#include <QtCore/QLoggingCategory>

Q_LOGGING_CATEGORY(lcSyncConfig, "qv.sync.config")

namespace {

// Getter and setter share these keys, and stored rows are found by them, so changing the text of
// one makes values already stored under it read as absent.
const QString kUserLogin = QStringLiteral("UserLogin");
const QString kAuthToken = QStringLiteral("AuthToken");
const QString kSyncEnabled = QStringLiteral("SyncEnabled");
const QString kLastSyncDateTime = QStringLiteral("LastSyncDateTime");
const QString kServerTimeDiff = QStringLiteral("ServerTimeDiff");
const QString kUploadedFileNames = QStringLiteral("UploadedFileNames");
const QString kDownloadingFileNames = QStringLiteral("DownloadingFileNames");

// The setters clear a value by passing an invalid QVariant. Invalid and null both count as no
// value, so it does not matter in which of the two forms the table hands it back.
bool isAbsent(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

// Booleans, doubles and numeric text are left out on purpose: the text "1" under an integer key
// throws in getIntValue, where QVariant's own conversion would accept it.
bool isInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

QVUnsecureSyncConfig::QVUnsecureSyncConfig(std::shared_ptr<ConfigTable> configTable)
    : m_configTable(std::move(configTable))
{ }

QVUnsecureSyncConfig::QVUnsecureSyncConfig(std::shared_ptr<DataSource> dataSource)
    : m_configTable(std::make_shared<DataSourceConfigTable>(std::move(dataSource)))
{ }

// ---- typed access to the table

QCoro::Task<std::optional<QString>> QVUnsecureSyncConfig::getStringValue(QString key)
{
    const QVariant value = co_await m_configTable->getConfigValue(key);
    // This has to precede the type check, since an invalid QVariant is not of type QString and
    // would throw instead of giving nullopt.
    if (isAbsent(value))
        co_return std::nullopt;
    if (value.typeId() != QMetaType::QString)
        throw ConfigValueTypeException(key);
    co_return value.toString();
}

QCoro::Task<std::optional<qint64>> QVUnsecureSyncConfig::getIntValue(QString key)
{
    const QVariant value = co_await m_configTable->getConfigValue(key);
    if (isAbsent(value))
        co_return std::nullopt;
    if (!isInteger(value))
        throw ConfigValueTypeException(key);
    co_return value.toLongLong();
}

QCoro::Task<QStringList> QVUnsecureSyncConfig::getListValue(QString key)
{
    const std::optional<QString> text = co_await getStringValue(key);
    if (!text)
        co_return QStringList();
    // Splitting empty text would otherwise give one empty name, and setListValue stores an empty
    // list as empty text. "a,,b" gives "a" and "b".
    co_return text->split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QCoro::Task<> QVUnsecureSyncConfig::setStringValue(QString key, std::optional<QString> value)
{
    // Only nullopt clears the row. An empty string is passed on as text, which isAbsent does not
    // take for a missing value.
    co_await m_configTable->setConfigValue(key, value ? QVariant(*value) : QVariant());
}

QCoro::Task<> QVUnsecureSyncConfig::setIntValue(QString key, std::optional<qint64> value)
{
    co_await m_configTable->setConfigValue(key, value ? QVariant(*value) : QVariant());
}

QCoro::Task<> QVUnsecureSyncConfig::setListValue(QString key, QStringList names)
{
    // A name with a comma would come back as two names: it is never recorded.
    QStringList kept;
    kept.reserve(names.size());
    for (const QString &name : names) {
        if (name.contains(QLatin1Char(','))) {
            qCWarning(lcSyncConfig) << "A file name containing a comma was not recorded in" << key;
            continue;
        }
        kept.append(name);
    }
    // With "a.png" and "b,c.png" given, the text written is "a.png". If no name is kept, empty
    // text is written rather than a null, and getListValue reads both as an empty list.
    co_await m_configTable->setConfigValue(key, QVariant(kept.join(QLatin1Char(','))));
}

// ---- members

QCoro::Task<std::optional<QString>> QVUnsecureSyncConfig::userLogin()
{
    co_return co_await getStringValue(kUserLogin);
}

QCoro::Task<> QVUnsecureSyncConfig::setUserLogin(std::optional<QString> login)
{
    co_await setStringValue(kUserLogin, std::move(login));
}

// Virtual, unlike legacyAuthToken: a subclass can keep the token elsewhere by overriding this and
// still reach the table row through the legacy pair.
QCoro::Task<std::optional<QString>> QVUnsecureSyncConfig::authToken()
{
    co_return co_await legacyAuthToken();
}

QCoro::Task<> QVUnsecureSyncConfig::setAuthToken(std::optional<QString> token)
{
    co_await setLegacyAuthToken(std::move(token));
}

QCoro::Task<std::optional<QString>> QVUnsecureSyncConfig::legacyAuthToken()
{
    co_return co_await getStringValue(kAuthToken);
}

QCoro::Task<> QVUnsecureSyncConfig::setLegacyAuthToken(std::optional<QString> token)
{
    co_await setStringValue(kAuthToken, std::move(token));
}

// A stored flag decides alone: 1 is on even without a token, and 0 or any other number is off even
// with login and token. Only without a flag do login and token have to be present both. All three
// are read first, so a failing read of the login or token fails the call even when a flag is
// stored.
QCoro::Task<bool> QVUnsecureSyncConfig::isSyncEnabled()
{
    const std::optional<QString> login = co_await userLogin();
    const std::optional<QString> token = co_await authToken();
    const std::optional<qint64> stored = co_await getIntValue(kSyncEnabled);
    if (!stored)
        co_return login.has_value() && token.has_value();
    co_return *stored == 1;
}

QCoro::Task<> QVUnsecureSyncConfig::setSyncEnabled(bool enabled)
{
    co_await setIntValue(kSyncEnabled, enabled ? 1 : 0);
}

QCoro::Task<std::optional<QDateTime>> QVUnsecureSyncConfig::lastSyncDate()
{
    const std::optional<qint64> seconds = co_await getIntValue(kLastSyncDateTime);
    if (!seconds)
        co_return std::nullopt;
    // The result is in local time but denotes the stored instant.
    co_return QDateTime::fromSecsSinceEpoch(*seconds);
}

QCoro::Task<> QVUnsecureSyncConfig::setLastSyncDate(std::optional<QDateTime> date)
{
    // Whole seconds, truncated toward zero.
    std::optional<qint64> seconds;
    // 1999 ms is stored as 1 and -1999 ms as -1, so a date read back has lost its fraction of a
    // second. Without a date the value stays empty and the row is cleared.
    if (date)
        seconds = date->toMSecsSinceEpoch() / 1000;
    co_await setIntValue(kLastSyncDateTime, seconds);
}

QCoro::Task<std::optional<qint64>> QVUnsecureSyncConfig::serverTimeDiff()
{
    // Nullopt means that no difference is stored, which is distinct from a stored 0.
    co_return co_await getIntValue(kServerTimeDiff);
}

QCoro::Task<> QVUnsecureSyncConfig::setServerTimeDiff(std::optional<qint64> seconds)
{
    co_await setIntValue(kServerTimeDiff, seconds);
}

QCoro::Task<QStringList> QVUnsecureSyncConfig::uploadedFileNames()
{
    co_return co_await getListValue(kUploadedFileNames);
}

// Replaces the whole stored list, so a caller adding one name must pass the earlier names too.
QCoro::Task<> QVUnsecureSyncConfig::setUploadedFileNames(QStringList names)
{
    co_await setListValue(kUploadedFileNames, std::move(names));
}

QCoro::Task<QStringList> QVUnsecureSyncConfig::downloadingFileNames()
{
    co_return co_await getListValue(kDownloadingFileNames);
}

QCoro::Task<> QVUnsecureSyncConfig::setDownloadingFileNames(QStringList names)
{
    co_await setListValue(kDownloadingFileNames, std::move(names));
}
