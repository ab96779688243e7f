#pragma once

#include "core/domain/reads/activity_reads.h"

#include <memory>

class DataSource;

// The activity log's reads over the database.
class DataSourceActivityReads final : public ActivityReads
{
public:
    explicit DataSourceActivityReads(std::shared_ptr<DataSource> source);

    QCoro::Task<QList<ActivityEntry>> getActivityPage(QDateTime latest, int offset, int limit) override;
    QCoro::Task<QList<QVProject>> getProjects(QStringList uuids) override;
    QCoro::Task<QList<QVTask>> getTasks(QStringList uuids) override;

private:
    std::shared_ptr<DataSource> m_source;
};
