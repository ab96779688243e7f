#pragma once

#include "core/data/sync/timestamp_adjuster.h"

#include <memory>

class DataSource;

// Moves the timestamps of unsynchronised folders, contexts, projects and tasks in the local
// database, in this order, inside one transaction.
class DataSourceTimestampAdjuster : public TimestampAdjuster
{
public:
    explicit DataSourceTimestampAdjuster(std::shared_ptr<DataSource> dataSource);

    QCoro::Task<> adjustUnsyncedTimestamps(qint64 seconds) override;

private:
    std::shared_ptr<DataSource> m_dataSource;
};
