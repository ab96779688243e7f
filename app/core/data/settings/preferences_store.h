#pragma once

#include "core/domain/settings/setting_key.h"

#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QThreadPool;

// The key-value preferences store: booleans, integers and texts under text keys, kept in one JSON
// file. Values keep their kind: a boolean reads back as a boolean and an integer as an integer,
// and reading a key as another kind than the stored one fails with `SettingTypeException`.
//
// All values live in memory once the file is loaded; reads answer from memory. Each change
// replaces the file atomically (written beside it, then swapped in) on a background thread, one
// write after the other in the order of the changes, so the file always holds a complete state.
// Members are used from the UI thread only.
class PreferencesStore
{
public:
    // The one store of `filePath` in this process, loaded from the file on first use. A missing
    // file is an empty store, and so is a malformed one, which is first renamed to `filePath` +
    // ".bad", and an unreadable one, which is left as it is.
    static QCoro::Task<std::shared_ptr<PreferencesStore>> open(QString filePath);
    // The files set aside as malformed since the last call, so the user is told once.
    static QStringList takeSetAsideFiles();
    // The files found unreadable since the last call, so the user is told once.
    static QStringList takeUnreadableFiles();

    ~PreferencesStore();
    PreferencesStore(const PreferencesStore &) = delete;
    PreferencesStore &operator=(const PreferencesStore &) = delete;

    const QString &filePath() const { return m_filePath; }

    bool contains(const QString &key) const;
    // None when the key is absent.
    std::optional<bool> boolValue(const QString &key) const;
    std::optional<qint64> intValue(const QString &key) const;
    std::optional<QString> textValue(const QString &key) const;
    std::optional<StoredSetting> value(const QString &key, StoredSettingKind kind) const;
    // A setting of `AppSettingKeys`, decoded; for whoever needs it before the settings start.
    template<typename Codec, bool writable> typename Codec::Value read(SettingKey<Codec, writable> key) const
    {
        return key.codec.decode(value(QLatin1String(key.name), Codec::kind), key.name);
    }

    // Each completes with true once the file holds the change; a failed write fails with
    // `PreferencesStoreException` (the value stays in memory for this run).
    QCoro::Task<bool> setBool(QString key, bool value);
    QCoro::Task<bool> setInt(QString key, qint64 value);
    QCoro::Task<bool> setText(QString key, QString value);
    QCoro::Task<bool> setValue(QString key, StoredSetting value);
    template<typename Codec> QCoro::Task<bool> write(SettingKey<Codec> key, typename Codec::Input value)
    {
        return setValue(QLatin1String(key.name), key.codec.encode(std::move(value), key.name));
    }
    QCoro::Task<bool> remove(QString key);

private:
    PreferencesStore(QString filePath, QJsonObject values);
    QCoro::Task<bool> persist();

    QString m_filePath;
    QJsonObject m_values;
    std::unique_ptr<QThreadPool> m_writer;
};
