#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

// Secrets of the user (the authorisation token of the cloud account) in the system's credential
// store, never in the database, the preferences or a log. Entries are texts under text keys.
// Every instance reaches the same store, so instances are interchangeable. Errors of the store
// (no store available, access denied) fail the call with a `SecureStorageException`; a secret
// is never written anywhere else instead.
class QvSecureStorage
{
public:
    // The key of the authorisation token.
    static inline const QString authTokenKey = QStringLiteral("AuthToken");

    virtual ~QvSecureStorage() = default;

    // The text under `key`; none when there is no entry.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Stores `value` under `key`, replacing an earlier one; none removes the entry (removing a
    // missing entry succeeds).
    virtual QCoro::Task<> write(QString key, std::optional<QString> value) = 0;
};
