/*
 * Answers the search's read requests from the shared data source, returning lean rows for tasks
 * and whole objects for events.
 */
#pragma once

#include "core/domain/reads/search_reads.h"

#include <memory>

// Held only through a pointer, so its full definition is not needed here.
class DataSource;

// The search's lean reads over the database.
class DataSourceSearchReads final : public SearchReads
{
public:
    explicit DataSourceSearchReads(std::shared_ptr<DataSource> source);

    QCoro::Task<QList<SearchTaskRow>> getOpenTasks() override;
    QCoro::Task<QList<SearchCompletedRow>> getCompletedOneOffTasks() override;
    QCoro::Task<QList<QVEvent>> getOpenSeriesEvents() override;

private:
    std::shared_ptr<DataSource> m_source;
};
