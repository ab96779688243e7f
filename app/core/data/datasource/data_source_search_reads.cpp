/*
 * Fetches what the search needs straight from the task and event tables. Open tasks and completed
 * one-off tasks come back as small rows with only the columns the search uses, while the events of
 * open series are read as full objects. The row readers address columns by position, so a change
 * to a SELECT list must be matched in the lambda below it. The reads of open tasks and of series
 * events must also keep the same selection.
 */
#include "core/data/datasource/data_source_search_reads.h"

#include "core/data/database/object_getter.h"
#include "core/data/database/object_select.h"
#include "core/data/datasource/data_source.h"
#include "core/data/mapper/local_time_cache.h"
#include "core/data/mapper/row_codes.h"
#include "core/domain/model/qv_enum_traits.h"

DataSourceSearchReads::DataSourceSearchReads(std::shared_ptr<DataSource> source)
    : m_source(std::move(source))
{ }

QCoro::Task<QList<SearchTaskRow>> DataSourceSearchReads::getOpenTasks()
{
    // The dates become local date-times as the object reads make them, so the order compares the
    // same values.
    SqlStatement statement {
        QStringLiteral("SELECT \"uuid\", \"title\", \"memo\", \"status\", \"start_date\", \"end_date\", "
                       "\"creation_date\", \"repetition\" FROM \"Task\" "
                       "WHERE \"state\" = ? AND \"status\" IN (?, ?) ORDER BY \"internal_id\""),
        { enumCode(QVObjectState::active), enumCode(QVObjectStatus::defaultStatus),
          enumCode(QVObjectStatus::cancelled) }
    };
    // One time cache serves all rows of the read. The lambda holds it through a shared pointer, so
    // copies of the lambda use the same cache.
    co_return co_await m_source->executor().readRows<SearchTaskRow>(
        std::move(statement), [times = std::make_shared<LocalTimeCache>()](const SqlRow &row) {
            // The scope is opened before any date column of the row is converted and ends with the
            // row.
            const LocalTimeCache::Scope scope(*times);
            SearchTaskRow task;
            // The memo may be NULL in the table and then becomes a null string; uuid and title are
            // read without such a check.
            task.entry = { QVObjectType::task, row.text(0), row.text(1),
                           row.isNull(2) ? QString() : row.text(2) };
            // The statement lets only two statuses through, so a false value here means the
            // default status.
            task.cancelled = row.int64(3) == enumCode(QVObjectStatus::cancelled);
            // Start and end are stored as wall-clock values and the creation date as an instant,
            // so they need different conversions. A missing start or end leaves its field
            // untouched.
            if (!row.isNull(4))
                task.startDate = row_codes::wallClock(row.int64(4));
            if (!row.isNull(5))
                task.endDate = row_codes::wallClock(row.int64(5));
            task.creationDate = row_codes::instant(row.int64(6));
            // Left unset for a one-off task, which is how a series can be told apart.
            if (!row.isNull(7))
                task.repetition = row.text(7);
            return task;
        });
}

QCoro::Task<QList<SearchCompletedRow>> DataSourceSearchReads::getCompletedOneOffTasks()
{
    // A scan of the table in storage order: walking the completion index costs a lookup per row,
    // and the caller orders the rows off the SQL thread.
    SqlStatement statement { QStringLiteral(
                                 "SELECT \"completion_date\", \"internal_id\", \"uuid\", \"title\", "
                                 "\"memo\" FROM \"Task\" WHERE +\"state\" = ? AND \"repetition\" IS NULL"),
                             { enumCode(QVObjectState::completed) } };
    // The unary plus before "state" in the statement keeps SQLite from using an index on that
    // column, which gives the scan described above.
    co_return co_await m_source->executor().readRows<SearchCompletedRow>(
        std::move(statement), [](const SqlRow &row) {
            // The completion date stays the stored number, or empty when NULL, and is not
            // converted to a date-time. Without an ORDER BY the rows have no promised order, so
            // the internal id goes along for the caller's sorting.
            return SearchCompletedRow { row.isNull(0) ? std::nullopt : std::optional(row.int64(0)),
                                        row.int64(1),
                                        { QVObjectType::task, row.text(2), row.text(3),
                                          row.isNull(4) ? QString() : row.text(4) } };
        });
}

// Returns completion and skip events only. If the states or statuses in `getOpenTasks` change,
// change them here too, or a series could be listed without its events.
QCoro::Task<QList<QVEvent>> DataSourceSearchReads::getOpenSeriesEvents()
{
    // The same selection as getOpenTasks, limited to the series.
    ObjectSelect select;
    select.initGetter(objectTableOf(QVObjectType::event), QString());
    // The five values fill the placeholders from left to right: two event types, the task state,
    // then two statuses. The inner SELECT limits the events to recurring tasks, since a one-off
    // task has no repetition.
    SqlStatement statement = select.sqlQuery(
        QStringLiteral(
            "\"Event\".\"event_type\" IN (?, ?) AND \"Event\".\"object_uuid\" IN (SELECT \"uuid\" "
            "FROM \"Task\" WHERE \"state\" = ? AND \"status\" IN (?, ?) AND \"repetition\" IS NOT NULL)"),
        { enumCode(QVEventType::completed), enumCode(QVEventType::skipped), enumCode(QVObjectState::active),
          enumCode(QVObjectStatus::defaultStatus), enumCode(QVObjectStatus::cancelled) });
    co_return co_await ObjectGetter<QVEvent>::read(m_source->executor(), std::move(statement));
}
