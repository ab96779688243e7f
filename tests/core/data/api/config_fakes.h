/*
 * Keeps configuration values in a hash that tests may also fill directly; a key that was not set
 * reads as an invalid QVariant.
 */
#pragma once

#include "core/data/sync/config_table.h"

#include <QtCore/QHash>

// The configuration table in memory.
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
