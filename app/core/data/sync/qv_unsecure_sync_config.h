#pragma once

#include "core/domain/sync/sync_config.h"

#include <memory>

class ConfigTable;
class DataSource;

// The sync configuration with every value, the token included, in the configuration table. Used
// as such in the test environment only; production keeps the token in the credential store
// (QVSecureSyncConfig).
//
// Keys: "UserLogin", "AuthToken", "SyncEnabled" (1/0), "LastSyncDateTime" (seconds since the
// epoch), "ServerTimeDiff" (seconds), "UploadedFileNames" and "DownloadingFileNames" (names joined
// with ","). A stored value of the wrong kind makes its read fail with ConfigValueTypeException.
class QVUnsecureSyncConfig : public SyncConfig
{
public:
    explicit QVUnsecureSyncConfig(std::shared_ptr<ConfigTable> configTable);
    // Over the configuration table of the local database.
    explicit QVUnsecureSyncConfig(std::shared_ptr<DataSource> dataSource);

    QCoro::Task<std::optional<QString>> userLogin() override;
    QCoro::Task<> setUserLogin(std::optional<QString> login) override;
    QCoro::Task<std::optional<QString>> authToken() override;
    QCoro::Task<> setAuthToken(std::optional<QString> token) override;
    QCoro::Task<bool> isSyncEnabled() override;
    QCoro::Task<> setSyncEnabled(bool enabled) override;
    QCoro::Task<std::optional<QDateTime>> lastSyncDate() override;
    QCoro::Task<> setLastSyncDate(std::optional<QDateTime> date) override;
    QCoro::Task<std::optional<qint64>> serverTimeDiff() override;
    QCoro::Task<> setServerTimeDiff(std::optional<qint64> seconds) override;
    QCoro::Task<QStringList> uploadedFileNames() override;
    QCoro::Task<> setUploadedFileNames(QStringList names) override;
    QCoro::Task<QStringList> downloadingFileNames() override;
    QCoro::Task<> setDownloadingFileNames(QStringList names) override;

    // The token row of the configuration table.
    QCoro::Task<std::optional<QString>> legacyAuthToken();
    QCoro::Task<> setLegacyAuthToken(std::optional<QString> token);

protected:
    QCoro::Task<std::optional<QString>> getStringValue(QString key);
    QCoro::Task<std::optional<qint64>> getIntValue(QString key);
    QCoro::Task<QStringList> getListValue(QString key);
    QCoro::Task<> setStringValue(QString key, std::optional<QString> value);
    QCoro::Task<> setIntValue(QString key, std::optional<qint64> value);
    QCoro::Task<> setListValue(QString key, QStringList names);

private:
    std::shared_ptr<ConfigTable> m_configTable;
};
