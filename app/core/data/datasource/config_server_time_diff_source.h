#pragma once

#include "core/common/server_time_diff_source.h"
#include "core/data/database/db_executor.h"

#include <memory>
#include <optional>

class DataSource;

// Reads "ServerTimeDiff" from the configuration table of the database. The read never waits for an
// open transaction, so the server-corrected clock can be read from inside a save.
class ConfigServerTimeDiffSource : public ServerTimeDiffSource
{
public:
    explicit ConfigServerTimeDiffSource(std::shared_ptr<DataSource> dataSource);
    // Straight from a handle's statements (the data source's own clock).
    explicit ConfigServerTimeDiffSource(DbExecutor executor);

    QCoro::Task<std::optional<qint64>> serverTimeDiff() override;

    static QString key();

private:
    std::shared_ptr<DataSource> m_dataSource;
    std::optional<DbExecutor> m_executor;
};
