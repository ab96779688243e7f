/*
 * Shifts the timestamps of four object kinds by a number of seconds, as one transaction.
 */
#include "core/data/sync/data_source_timestamp_adjuster.h"

#include "core/data/datasource/data_source.h"

namespace {

// Works on the source handed in by the transaction. Both parameters are held by value because the
// lambda that starts this coroutine returns before it finishes.
QCoro::Task<> adjustAll(std::shared_ptr<DataSource> transaction, qint64 seconds)
{
    for (const QVObjectType type :
         { QVObjectType::folder, QVObjectType::context, QVObjectType::project, QVObjectType::task })
        co_await transaction->adjustObjectTimestamps(type, seconds);
}

} // namespace

DataSourceTimestampAdjuster::DataSourceTimestampAdjuster(std::shared_ptr<DataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{ }

QCoro::Task<> DataSourceTimestampAdjuster::adjustUnsyncedTimestamps(qint64 seconds)
{
    const std::shared_ptr<DataSource> dataSource = m_dataSource;
    co_await dataSource->transaction(
        DataSource::TransactionAction([seconds](std::shared_ptr<DataSource> transaction) {
            return adjustAll(std::move(transaction), seconds);
        }));
}
