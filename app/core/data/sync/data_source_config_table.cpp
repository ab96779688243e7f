/*
 * Forwards configuration reads and writes to the data source unchanged.
 */
#include "core/data/sync/data_source_config_table.h"

#include "core/data/datasource/data_source.h"

DataSourceConfigTable::DataSourceConfigTable(std::shared_ptr<DataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{ }

QCoro::Task<QVariant> DataSourceConfigTable::getConfigValue(QString key)
{
    // This local copy lives in the coroutine frame, so the data source survives the wait even if
    // this table is destroyed meanwhile.
    const std::shared_ptr<DataSource> dataSource = m_dataSource;
    co_return co_await dataSource->getConfigValue(std::move(key));
}

QCoro::Task<> DataSourceConfigTable::setConfigValue(QString key, QVariant value)
{
    const std::shared_ptr<DataSource> dataSource = m_dataSource;
    co_await dataSource->setConfigValue(std::move(key), std::move(value));
}
