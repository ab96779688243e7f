#pragma once

#include "core/data/sync/config_table.h"

#include <memory>

class DataSource;

// The configuration table of the local database, reached through the data source.
class DataSourceConfigTable : public ConfigTable
{
public:
    explicit DataSourceConfigTable(std::shared_ptr<DataSource> dataSource);

    QCoro::Task<QVariant> getConfigValue(QString key) override;
    QCoro::Task<> setConfigValue(QString key, QVariant value) override;

private:
    std::shared_ptr<DataSource> m_dataSource;
};
