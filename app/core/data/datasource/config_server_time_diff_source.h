#pragma once

#include "core/common/server_time_diff_source.h"

#include <memory>

class DataSource;

// Reads "ServerTimeDiff" from the configuration table of the database. The read never waits for an
// open transaction, so the server-corrected clock can be read from inside a save.
class ConfigServerTimeDiffSource : public ServerTimeDiffSource
{
public:
    explicit ConfigServerTimeDiffSource(std::shared_ptr<DataSource> dataSource);

    QCoro::Task<std::optional<qint64>> serverTimeDiff() override;

    static QString key();

private:
    std::shared_ptr<DataSource> m_dataSource;
};
