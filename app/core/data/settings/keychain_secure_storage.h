#pragma once

#include "core/data/settings/qv_secure_storage.h"

// The credential store of the system (the Secret Service on Linux, the Credential Manager on
// Windows, the keychain on Apple systems). Never falls back to a plain file.
class KeychainSecureStorage : public QvSecureStorage
{
public:
    // The service name under which the entries are kept.
    static inline const QString serviceName = QStringLiteral("Quorvel 2");

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, std::optional<QString> value) override;
};
