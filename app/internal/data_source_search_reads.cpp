/*
 * Builds the search entries of completed one-off tasks with a single SQL read, newest completion
 * first.
 */
#include "internal/data_source_search_reads.h"

#include "core/data/datasource/data_source.h"
#include "core/domain/model/qv_enum_traits.h"

DataSourceSearchReads::DataSourceSearchReads(std::shared_ptr<DataSource> source)
    : m_source(std::move(source))
{ }

QCoro::Task<SearchIndex> DataSourceSearchReads::getCompletedOneOffTasks()
{
    // Walks the completion index of one-off tasks backwards; lowering happens on the SQL thread.
    SqlStatement statement { QStringLiteral("SELECT \"uuid\", \"title\", \"memo\" FROM \"Task\" "
                                            "WHERE \"state\" = ? AND \"repetition\" IS NULL "
                                            "ORDER BY \"completion_date\" DESC, \"internal_id\" DESC"),
                             { enumCode(QVObjectState::completed) } };
    const QList<SearchIndexEntry> entries =
        co_await m_source->executor().readRows<SearchIndexEntry>(std::move(statement), [](const SqlRow &row) {
            // Columns are read by position, so 0, 1 and 2 have to follow the SELECT list. A NULL
            // memo becomes a null string. A title "Buy MILK" is kept as "buy milk", so a search
            // term has to be lowered as well before the two are compared.
            return SearchIndexEntry { QVObjectType::task, row.text(0), row.text(1).toLower(),
                                      row.isNull(2) ? QString() : row.text(2).toLower() };
        });
    co_return entries;
}
