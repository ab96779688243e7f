#include "core/data/datasource/data_source_date_reads.h"

#include "core/common/clock.h"
#include "core/data/database/kept_match_count.h"
#include "core/data/database/query_support.h"
#include "core/data/database/read_memo.h"
#include "core/data/database/task_keys.h"
#include "core/data/mapper/local_time_cache.h"
#include "core/data/mapper/row_codes.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/util/date_time_ext.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <algorithm>

namespace {

// A handful of days and months visited back and forth.
constexpr qsizetype kKeptSeriesReads = 8;

SeriesRead seriesOf(QList<QVTask> tasks)
{
    SeriesRead read;
    read.tasks = std::move(tasks);
    return read;
}

} // namespace

struct DataSourceDateReads::SeriesReads
{
    struct Entry
    {
        SqlStatement statement;
        QList<QVTask> tasks;
        // Series or links written since the read: the entry is not given again, only with the next
        // read of its statement as the read it differs from.
        bool written = false;
        QSet<qint64> writtenTasks;
        bool linksWritten = false;
    };
    quint64 version = 0; // the data version the entries hold for
    QList<Entry> entries; // the newest last
    QSet<qint64> series; // the ids of the tasks of the entries

    void clear()
    {
        entries.clear();
        series.clear();
    }
    void markWritten(const QSet<qint64> &tasks, bool links)
    {
        for (Entry &entry : entries) {
            entry.written = true;
            entry.writtenTasks.unite(tasks);
            entry.linksWritten = entry.linksWritten || links;
        }
    }
};

QCoro::Task<> DataSourceDateReads::keepSeriesUpTo(DbExecutor current, quint64 version)
{
    const std::shared_ptr<SeriesReads> reads = m_seriesReads;
    const quint64 from = reads->version;
    if (from >= version)
        co_return;
    std::optional<SqlWorker::WrittenRows> written;
    if (!reads->entries.isEmpty())
        written = current.worker().rowsWritten(from, version);
    // The series rows and their context links are what the reads hold; a project's uuid, all they
    // take of it, does not change.
    const bool links = written &&
        (written->contains(QStringLiteral("Contexts_Tasks")) || written->contains(QStringLiteral("Context")));
    bool changed = !written || links;
    const QSet<qint64> tasks = written ? written->value(QStringLiteral("Task")) : QSet<qint64>();
    if (!changed && !tasks.isEmpty()) {
        changed = tasks.intersects(reads->series);
        if (!changed) {
            // Tasks written that were not series may have become ones.
            QJsonArray ids;
            for (const qint64 id : tasks)
                ids.append(id);
            const SqlStatement check {
                QStringLiteral("SELECT 1 FROM \"Task\" WHERE \"internal_id\" IN (SELECT value FROM "
                               "json_each(?)) AND \"repetition\" IS NOT NULL LIMIT 1"),
                { QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact)) }
            };
            changed = co_await current.readTogether<bool>([check](const SqlWorker::EachRow &each) {
                bool found = false;
                each(check.sql, check.values, [&found](const SqlRow &) { found = true; });
                return found;
            });
        }
    }
    // Another read may have moved the entries on meanwhile.
    if (reads->version != from)
        co_return;
    if (!written)
        reads->clear();
    else if (changed)
        reads->markWritten(tasks, links);
    reads->version = version;
}

QCoro::Task<QList<QVTask>> DataSourceDateReads::getTaskKeysByDate(QDateTime date, bool alsoAvailable,
                                                                  bool completed)
{
    const DbExecutor current = executor();
    const ObjectsByDateQuery query(objectTableOf<QVTask>(), std::move(date), current, alsoAvailable,
                                   completed);
    const SqlStatement statement = query.keyStatement();
    if (!m_keptDayKeys)
        m_keptDayKeys = std::make_shared<ReadMemo>(kKeptDays);
    const KeptRead<QList<QVTask>> kept(m_keptDayKeys, current, KeptRead<QList<QVTask>>::keyOf({ statement }));
    if (std::optional<QList<QVTask>> tasks = kept.find())
        co_return std::move(*tasks);
    co_return kept.keep(
        co_await current.readTogether<QList<QVTask>>([statement](const SqlWorker::EachRow &each) {
            return ObjectGetter<QVTask>::orderedById(task_keys::read(each, statement));
        }));
}

QCoro::Task<TaskListHead> DataSourceDateReads::getTaskHeadByDate(QDateTime date,
                                                                 std::optional<QVSortingType> type,
                                                                 QStringList named, qsizetype rows)
{
    const DbExecutor current = executor();
    const auto query = std::make_shared<const DayHeadQuery>(date, type, named, rows);
    const QList<SqlStatement> statements = query->statements();
    if (!m_keptDayKeys)
        m_keptDayKeys = std::make_shared<ReadMemo>(kKeptDays);
    const KeptRead<TaskListHead> kept(
        m_keptDayKeys, current,
        KeptRead<TaskListHead>::keyOf({ statements[0], statements[1], statements[2], statements[3] }));
    if (std::optional<TaskListHead> head = kept.find())
        co_return std::move(*head);
    if (!m_keptDayCounts)
        m_keptDayCounts = std::make_shared<KeptMatchCount>(kKeptDays);
    const SqlWorker *writer = &current.worker();
    co_return kept.keep(co_await current.readTogether<TaskListHead>(
        [query, writer, counts = m_keptDayCounts](const SqlWorker::EachRow &each) {
            // Noted before the job's first statement: what was written up to here is what it reads.
            const SqlWorker::VersionState at = writer->versionState();
            TaskListHead head;
            head.tasks = query->read(each, &head.openOneOffCount, [&] {
                return counts->count(each, *writer, at, QStringLiteral("Task"), query->where(),
                                     query->arguments());
            });
            head.openOneOffs = head.tasks.size();
            return head;
        }));
}

QCoro::Task<SeriesRead> DataSourceDateReads::readSeries(SqlStatement statement)
{
    const DbExecutor current = executor();
    if (current.isTransaction())
        co_return seriesOf(co_await ObjectGetter<QVTask>::read(current, std::move(statement)));
    if (!m_seriesReads)
        m_seriesReads = std::make_shared<SeriesReads>();
    const std::shared_ptr<SeriesReads> reads = m_seriesReads;
    // Taken before the read: a write that runs meanwhile leaves the entry out. Rows written inside
    // a transaction that is still open are logged now but read only once committed, so nothing
    // read meanwhile is kept.
    const SqlWorker::VersionState at = current.worker().versionState();
    const quint64 version = at.version;
    co_await keepSeriesUpTo(current, version);
    const auto sameStatement = [key = statement](const SeriesReads::Entry &entry) {
        return entry.statement.sql == key.sql && entry.statement.values == key.values;
    };
    std::optional<SeriesReads::Entry> earlier;
    if (reads->version == version) {
        const auto found = std::find_if(reads->entries.cbegin(), reads->entries.cend(), sameStatement);
        if (found != reads->entries.cend()) {
            if (!found->written)
                co_return seriesOf(found->tasks);
            earlier = *found;
        }
    }
    SeriesReads::Entry entry;
    entry.statement = statement;
    entry.tasks = co_await ObjectGetter<QVTask>::read(current, std::move(statement));
    SeriesRead result = seriesOf(entry.tasks);
    if (at.inTransaction || reads->version != version || current.worker().dataVersion() != version)
        co_return result;
    if (earlier) {
        result.earlier = std::move(earlier->tasks);
        result.written = std::move(earlier->writtenTasks);
        result.linksWritten = earlier->linksWritten;
    }
    reads->entries.removeIf(sameStatement);
    if (reads->entries.size() >= kKeptSeriesReads)
        reads->entries.removeFirst();
    reads->entries.append(entry);
    reads->series.clear();
    for (const SeriesReads::Entry &kept : std::as_const(reads->entries)) {
        for (const QVTask &task : kept.tasks)
            reads->series.insert(task.internalId.value_or(0));
    }
    co_return result;
}

QCoro::Task<QList<QVTask>> DataSourceDateReads::getRecurringTasksByDate(QDateTime date,
                                                                        QList<QVObjectState> states)
{
    const RecurringTasksByDateQuery query(std::move(date), query_support::enumCodes(states), executor());
    co_return (co_await readSeries(query.statement())).tasks;
}

QCoro::Task<SeriesRead> DataSourceDateReads::getRecurringSeriesByDate(QDateTime date,
                                                                      QList<QVObjectState> states)
{
    const RecurringTasksByDateQuery query(std::move(date), query_support::enumCodes(states), executor());
    co_return co_await readSeries(query.statement());
}

QCoro::Task<QList<QVTask>> DataSourceDateReads::getRecurringTasksBeforeDate(QDateTime date)
{
    const RecurringTasksBeforeDateQuery query(std::move(date), executor());
    co_return (co_await readSeries(query.statement())).tasks;
}

QCoro::Task<std::pair<QList<QVTask>, QSet<QString>>> DataSourceDateReads::getCompletedTasks()
{
    CompletedTasksQuery query(executor());
    const QList<QVariantMap> rows = co_await query.get();
    QList<QVTask> tasks;
    tasks.reserve(rows.size());
    QSet<QString> skipped;
    LocalTimeCache times;
    const LocalTimeCache::Scope scope(times);
    for (const QVariantMap &row : rows) {
        QVTask task = ObjectGetter<QVTask>::toObject(row);
        const QVariant eventType = row.value(QStringLiteral("event_type"));
        if (!eventType.isNull() && eventType.toLongLong() == enumCode(QVEventType::skipped) &&
            task.completionDate)
            skipped.insert(task.uuid + QLatin1Char('_') +
                           QString::number(DateTimeExt::secondsSinceEpoch(*task.completionDate)));
        tasks.append(std::move(task));
    }
    co_return std::pair { std::move(tasks), std::move(skipped) };
}

QCoro::Task<qint64> DataSourceDateReads::getObjectCountByDate(QVObjectType type, QDateTime date)
{
    ActiveObjectCountByDateQuery query(type, std::move(date), executor());
    co_return co_await query.get();
}

QCoro::Task<QSet<QDate>> DataSourceDateReads::getDaysWithObjects(QVObjectType type, QDate firstDay,
                                                                 QDate lastDay)
{
    DaysWithObjectsQuery query(type, firstDay, lastDay, Clock::now().date(), executor());
    co_return co_await query.get();
}
