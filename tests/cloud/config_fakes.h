#pragma once

#include "core/data/sync/config_table.h"
#include "core/data/sync/token_store.h"

#include <QtCore/QHash>

// The configuration table and the credential store in memory.
class MemoryConfigTable : public ConfigTable
{
public:
    QCoro::Task<QVariant> getConfigValue(QString key) override { co_return values.value(key); }
    QCoro::Task<> setConfigValue(QString key, QVariant value) override
    {
        values.insert(key, value);
        co_return;
    }

    QHash<QString, QVariant> values;
};

class MemoryTokenStore : public TokenStore
{
public:
    // A missing key gives `nullopt`, which keeps it apart from a key stored with an empty string.
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        if (!values.contains(key))
            co_return std::nullopt;
        co_return values.value(key);
    }
    QCoro::Task<> write(QString key, std::optional<QString> value) override
    {
        // Writing `nullopt` removes the key, so a later read finds nothing.
        if (value)
            values.insert(key, *value);
        else
            values.remove(key);
        co_return;
    }

    QHash<QString, QString> values;
};
