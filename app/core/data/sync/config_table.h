#pragma once

#include "core/common/qv_exception.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <qcoro/qcorotask.h>

// The configuration table of the local database: one value (text, integer or null) per key.
class ConfigTable
{
public:
    virtual ~ConfigTable() = default;

    // The value stored under the key; a null QVariant when the key is absent or holds null.
    virtual QCoro::Task<QVariant> getConfigValue(QString key) = 0;
    // Stores the pair, replacing the row of the same key. `value` is a QString, an integer or null.
    virtual QCoro::Task<> setConfigValue(QString key, QVariant value) = 0;
};

// A stored configuration value is not of the kind its key holds.
class ConfigValueTypeException : public QVException
{
public:
    explicit ConfigValueTypeException(const QString &key)
        : QVException(QStringLiteral("The configuration value of %1 has the wrong type").arg(key))
    { }
};
