#include "core/data/datasource/data_source_tree_reads.h"

#include "core/common/localization/localization.h"
#include "core/data/database/event_queries.h"
#include "core/data/database/kept_across_writes.h"
#include "core/data/database/kept_table_read.h"
#include "core/data/database/no_context_head_read.h"
#include "core/data/database/read_memo.h"
#include "core/data/database/series_rows.h"
#include "core/data/database/task_keys.h"
#include "core/data/database/tree_objects_query.h"
#include "core/data/mapper/row_codes.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <algorithm>
#include <limits>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A list of tasks is read from these tables only: the tasks, the projects that name their parents
// and the contexts with their links. A write to any other table leaves it as it was.
QStringList taskListTables()
{
    return { QStringLiteral("Task"), QStringLiteral("Project"), QStringLiteral("Context"),
             QStringLiteral("Contexts_Tasks") };
}

// One read of a task list through the lists kept across writes: `tables` are those the list is read
// from when they are more than taskListTables().
template<typename T> class KeptTaskList : public KeptTableRead<T>
{
public:
    KeptTaskList(std::shared_ptr<KeptAcrossWrites> kept, const DbExecutor &executor, QString key,
                 QStringList tables = taskListTables())
        : KeptTableRead<T>(std::move(kept), executor, std::move(key), std::move(tables))
    { }
};

// The recurring tasks of a list, kept apart from its head: saving a one-off task changes the head
// but none of them, and a list with a thousand series would read them all again. They are kept
// across writes of tasks, and of links to contexts, that neither were nor are series' (a task's
// save writes its links again); a write to a project or a context drops them.
class KeptSeries
{
public:
    struct Series
    {
        QList<QVTask> tasks;
        QSet<qint64> links; // the rows of the tasks' links to contexts
        // A context's list: each task's first link to the context, which places it among tasks its
        // order cannot tell apart. Only a link of a series written moves it, and that reads them
        // again.
        QHash<qint64, qint64> places;
    };
    using Kept = std::shared_ptr<const Series>;

    // Tasks and links written since the series were kept that were none of theirs: each is checked
    // in the read (seriesWritten) before the kept series are used.
    struct Found
    {
        Kept series;
        QList<qint64> tasks;
        QList<qint64> links;
    };

    KeptSeries(std::shared_ptr<KeptAcrossWrites> kept, const DbExecutor &executor, const SqlStatement &series)
        : m_kept(executor.isTransaction() ? nullptr : std::move(kept))
        , m_worker(&executor.worker())
        , m_key(KeptRead<Kept>::keyOf({ series }))
    {
        const SqlWorker::VersionState state = m_worker->versionState();
        m_version = state.version;
        m_settled = !state.inTransaction;
    }

    std::optional<Found> find() const
    {
        if (!m_kept)
            return std::nullopt;
        std::optional<KeptAcrossWrites::Stale<Kept>> stale =
            m_kept->findMendable<Kept>(*m_worker, m_version, m_key, kMendedRows);
        if (!stale)
            return std::nullopt;
        Found found { std::move(stale->value), {}, {} };
        for (auto rows = stale->written.cbegin(); rows != stale->written.cend(); ++rows) {
            if (rows.key() == taskTable())
                found.tasks.append(QList<qint64>(rows->cbegin(), rows->cend()));
            else if (rows.key() == linkTable())
                found.links.append(QList<qint64>(rows->cbegin(), rows->cend()));
            else
                return std::nullopt; // a project's or a context's uuid may be what a series shows
        }
        // A link of a series written, or gone, changes its contexts or whether the list holds it.
        for (const qint64 link : std::as_const(found.links)) {
            if (found.series->links.contains(link))
                return std::nullopt;
        }
        if (!found.tasks.isEmpty()) {
            const QSet<qint64> written(found.tasks.cbegin(), found.tasks.cend());
            for (const QVTask &task : std::as_const(found.series->tasks)) {
                if (written.contains(*task.internalId))
                    return std::nullopt;
            }
        }
        return found;
    }

    // Whether any of the written tasks, or any task of the written links, is recurring now; run on
    // the SQL thread.
    static bool seriesWritten(const SqlWorker::EachRow &each, const Found &found)
    {
        bool any = false;
        if (!found.tasks.isEmpty())
            each(QStringLiteral("SELECT 1 FROM \"%1\" WHERE \"internal_id\" IN (SELECT value FROM "
                                "json_each(?)) AND \"repetition\" IS NOT NULL LIMIT 1")
                     .arg(taskTable()),
                 { jsonOf(found.tasks) }, [&](const SqlRow &) { any = true; });
        if (!any && !found.links.isEmpty())
            each(QStringLiteral(
                     "SELECT 1 FROM \"%1\" AS \"links\" JOIN \"%2\" ON \"%2\".\"internal_id\" = "
                     "\"links\".\"%3_id\" WHERE \"links\".\"id\" IN (SELECT value FROM json_each(?)) "
                     "AND \"%2\".\"repetition\" IS NOT NULL LIMIT 1")
                     .arg(linkTable(), taskTable(), taskTable().toLower()),
                 { jsonOf(found.links) }, [&](const SqlRow &) { any = true; });
        return any;
    }

    // The series of `statement` with the rows of their links; run on the SQL thread.
    static std::shared_ptr<Series> read(const SqlWorker::EachRow &each, const SqlStatement &statement)
    {
        auto series = std::make_shared<Series>();
        series->tasks = ObjectGetter<QVTask>::readIn(each, statement);
        if (!series->tasks.isEmpty()) {
            QList<qint64> ids;
            ids.reserve(series->tasks.size());
            for (const QVTask &task : std::as_const(series->tasks))
                ids.append(*task.internalId);
            each(QStringLiteral(
                     "SELECT \"id\" FROM \"%1\" WHERE \"%2_id\" IN (SELECT value FROM json_each(?))")
                     .arg(linkTable(), taskTable().toLower()),
                 { jsonOf(ids) }, [&](const SqlRow &row) { series->links.insert(row.int64(0)); });
        }
        return series;
    }

    void keep(Kept series) const
    {
        if (m_kept && m_settled)
            m_kept->keep(m_version, m_worker->dataVersion(), m_key, taskListTables(), std::move(series));
    }

private:
    // Past this many written rows the series are read again rather than checked.
    static constexpr qsizetype kMendedRows = 64;

    static QString taskTable() { return objectTableOf<QVTask>().tableName; }
    static QString linkTable() { return QStringLiteral("Contexts_") + taskTable() + QLatin1Char('s'); }
    static QString jsonOf(const QList<qint64> &ids)
    {
        QJsonArray array;
        for (const qint64 id : ids)
            array.append(id);
        return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    }

    std::shared_ptr<KeptAcrossWrites> m_kept;
    const SqlWorker *m_worker;
    QString m_key;
    quint64 m_version = 0;
    bool m_settled = false;
};

// A value read with a list's head, kept across writes of tasks and their links to contexts: a
// later read reads only the rows written since again, by id, and mends the value by them. A write
// to any other table reads it again: a parent or a context named by its uuid, or a context's row,
// which the links count.
template<typename T> class KeptMendedByTaskWrites
{
public:
    using Kept = std::shared_ptr<const T>;

    struct Found
    {
        Kept value;
        QSet<qint64> tasks;
        QSet<qint64> links;
        quint64 version; // what the written rows reach up to
    };

    KeptMendedByTaskWrites(std::shared_ptr<KeptAcrossWrites> kept, const DbExecutor &executor, QString key)
        : m_kept(executor.isTransaction() ? nullptr : std::move(kept))
        , m_worker(&executor.worker())
        , m_key(std::move(key))
    {
        const SqlWorker::VersionState state = m_worker->versionState();
        m_version = state.version;
        m_settled = !state.inTransaction;
    }

    std::optional<Found> find() const
    {
        if (!m_kept || !m_settled)
            return std::nullopt;
        std::optional<KeptAcrossWrites::Stale<Kept>> stale =
            m_kept->findMendable<Kept>(*m_worker, m_version, m_key, kMendedRows);
        if (!stale)
            return std::nullopt;
        Found found { std::move(stale->value), {}, {}, m_version };
        for (auto rows = stale->written.cbegin(); rows != stale->written.cend(); ++rows) {
            if (rows.key() == QLatin1String("Task"))
                found.tasks = *rows;
            else if (rows.key() == QLatin1String("Contexts_Tasks"))
                found.links = *rows;
            else
                return std::nullopt;
        }
        return found;
    }

    void keep(Kept value) const
    {
        if (m_kept && m_settled && value)
            m_kept->keep(m_version, m_worker->dataVersion(), m_key, taskListTables(), std::move(value));
    }

private:
    // Past this many written rows the value is read again rather than mended.
    static constexpr qsizetype kMendedRows = 64;

    std::shared_ptr<KeptAcrossWrites> m_kept;
    const SqlWorker *m_worker;
    QString m_key;
    quint64 m_version = 0;
    bool m_settled = false;
};

// The one-off rows of a list's head: a later read mends the head by the rows written since
// (task_keys::HeadRead::mend), so that saving a task of a long list does not walk the list again
// for its first rows.
class KeptOneOffs : public KeptMendedByTaskWrites<task_keys::HeadRows>
{
public:
    KeptOneOffs(std::shared_ptr<KeptAcrossWrites> kept, const DbExecutor &executor, const SqlStatement &head)
        : KeptMendedByTaskWrites(std::move(kept), executor, KeptRead<Kept>::keyOf({ head }))
    { }

    // The tasks whose match or order may have changed: those written and, where links make a task
    // match (`links`), every kept one (a link gone names no task) and those of the written links
    // that count now. Run on the SQL thread.
    static QSet<qint64> retested(const SqlWorker::EachRow &each, const Found &found,
                                 const std::optional<KeptMatchCount::Match::Links> &links)
    {
        QSet<qint64> tasks = found.tasks;
        if (!links || found.links.isEmpty())
            return tasks;
        for (const QVTask &task : std::as_const(found.value->tasks))
            tasks.insert(*task.internalId);
        const std::vector<qint64> written(found.links.cbegin(), found.links.cend());
        const SqlStatement where = SqlGenerator::instance().condition(links->where, links->arguments);
        each(QStringLiteral("SELECT %1.%2 FROM json_each(?) AS \"written\" CROSS JOIN %1 ON %1.\"id\" = "
                            "\"written\".\"value\" WHERE (%3)")
                 .arg(SqlGenerator::quoted(links->table), SqlGenerator::quoted(links->column), where.sql),
             QVariantList { query_support::jsonArrayOf(std::span<const qint64>(written)) } + where.values,
             [&tasks](const SqlRow &row) { tasks.insert(row.int64(0)); });
        return tasks;
    }
};

// The walk of the head of the tasks without a context (NoContextHeadRead::Walk), mended by the
// rows written since.
using KeptNoContextWalk = KeptMendedByTaskWrites<NoContextHeadRead::Walk>;

// The keys of a list's tasks and its recurring tasks whole, read in one job and put together there
// by `merge`, so that the UI thread receives the finished list.
QCoro::Task<QList<QVTask>>
keysWithSeries(DbExecutor executor, SqlStatement keys, SqlStatement series,
               std::function<QList<QVTask>(QList<QVTask> keys, QList<QVTask> series)> merge)
{
    co_return co_await executor.readTogether<QList<QVTask>>(
        [keys = std::move(keys), series = std::move(series),
         merge = std::move(merge)](const SqlWorker::EachRow &each) {
            QList<QVTask> tasks = task_keys::read(each, keys);
            QList<QVTask> whole = ObjectGetter<QVTask>::readIn(each, series);
            return merge(std::move(tasks), std::move(whole));
        });
}

// Puts the series among the keys, which come ordered by state, status and id.
QList<QVTask> mergeByStateStatusId(QList<QVTask> tasks, QList<QVTask> series)
{
    if (series.isEmpty())
        return tasks;
    const auto place = [](const QVTask &task) {
        return std::tuple(row_codes::encode(task.state), row_codes::encode(task.objectStatus),
                          task.internalId.value_or(0));
    };
    // Tasks are large: the series' places are sorted, and each task is moved once.
    std::vector<std::pair<decltype(place(series.first())), qsizetype>> order;
    order.reserve(size_t(series.size()));
    for (qsizetype i = 0; i < series.size(); ++i)
        order.emplace_back(place(series[i]), i);
    std::ranges::sort(order);
    QList<QVTask> merged;
    merged.reserve(tasks.size() + series.size());
    qsizetype next = 0;
    for (const auto &[at, index] : order) {
        // A key goes before a series task of the same place, as it came first.
        while (next < tasks.size() && !(at < place(tasks[next])))
            merged.append(std::move(tasks[next++]));
        merged.append(std::move(series[index]));
    }
    while (next < tasks.size())
        merged.append(std::move(tasks[next++]));
    return merged;
}

} // namespace

QCoro::Task<QList<QVTask>> DataSourceTreeReads::getEndingSeriesByParents(QList<qint64> parentIds)
{
    const EndingSeriesByParentsQuery query(std::move(parentIds));
    co_return co_await ObjectGetter<QVTask>::read(executor(), query.statement());
}

QCoro::Task<QList<QVTask>> DataSourceTreeReads::getTaskKeysByParent(QString parentUuid,
                                                                    QList<QVObjectState> states,
                                                                    QList<QVObjectStatus> statuses)
{
    const DbExecutor current = executor();
    const ChildrenQuery query(objectTableOf<QVTask>(), std::move(parentUuid),
                              query_support::enumCodes(states), current, query_support::enumCodes(statuses));
    const SqlStatement keys = query.keyStatement();
    const SqlStatement series = query.seriesStatement();
    const KeptTaskList<QList<QVTask>> kept(keptTaskLists(), current,
                                           KeptRead<QList<QVTask>>::keyOf({ keys, series }));
    if (std::optional<QList<QVTask>> tasks = kept.find())
        co_return std::move(*tasks);
    co_return kept.keep(co_await keysWithSeries(current, keys, series, mergeByStateStatusId));
}

QCoro::Task<TaskListHead> DataSourceTreeReads::getTaskHeadByParent(QString parentUuid,
                                                                   QList<QVObjectStatus> openStatuses,
                                                                   QList<QVObjectStatus> statuses,
                                                                   std::optional<QVSortingType> type,
                                                                   QStringList named, qsizetype rows)
{
    const DbExecutor current = executor();
    const ObjectTable &table = objectTableOf<QVTask>();
    const QList<int> active = query_support::enumCodes(QList<QVObjectState> { QVObjectState::active });
    const ChildrenQuery open(table, parentUuid, active, current, query_support::enumCodes(openStatuses));
    const ChildrenQuery all(
        table, std::move(parentUuid),
        query_support::enumCodes(QList<QVObjectState> { QVObjectState::active, QVObjectState::completed }),
        current, query_support::enumCodes(statuses));
    co_return co_await readTaskHead(current, open.headRead(type, rows), open.oneOffMatch(),
                                    open.namedKeyStatement(named), all.seriesStatement(), rows,
                                    !named.isEmpty());
}

QCoro::Task<TaskListHead> DataSourceTreeReads::getTaskHeadByContext(QString contextUuid,
                                                                    std::optional<QVSortingType> type,
                                                                    QStringList named, qsizetype rows)
{
    const DbExecutor current = executor();
    const ContextObjectsQuery query(
        objectTableOf<QVTask>(), std::move(contextUuid),
        query_support::enumCodes(QList<QVObjectState> { QVObjectState::active, QVObjectState::completed }),
        current);
    co_return co_await readTaskHead(current, query.headRead(type, rows), query.openMatch(),
                                    query.namedKeyStatement(named), query.linkedSeriesStatement(), rows,
                                    !named.isEmpty(), query.linkPlacesStatement());
}

QCoro::Task<TaskListHead> DataSourceTreeReads::getTaskHeadWithoutPriority(qsizetype rows)
{
    const DbExecutor current = executor();
    const ObjectsWithoutPriorityQuery query(objectTableOf<QVTask>(), current);
    // The list has no stored order: no task is named.
    task_keys::HeadRead head = query.headRead(std::nullopt, rows);
    SqlStatement series = query.seriesStatement();
    SeriesRows::Statements seriesRows {
        .places = query.seriesPlacesStatement(),
        .links = query.seriesPriorityLinksStatement(),
        .whole = [query](const QList<qint64> &ids) { return query.seriesStatement(ids); },
        .events =
            [current](const QStringList &uuids) {
                return EventsQuery::byObjects(uuids,
                                              query_support::enumCodes(QList<QVEventType> {
                                                  QVEventType::completed, QVEventType::skipped }),
                                              current)
                    .statement();
            },
    };
    // Which series reach the head, and how many rows the others give, turn on their events.
    const KeptTaskList<TaskListHead> kept(
        keptTaskLists(), current,
        KeptRead<TaskListHead>::keyOf({ head.statement(), seriesRows.places, series }),
        taskListTables() << QStringLiteral("Event"));
    if (std::optional<TaskListHead> found = kept.find())
        co_return std::move(*found);
    const SeriesRows::Kept keptRows(keptHeadSeries(), current, seriesRows);
    std::optional<SeriesRows::Kept::Found> knownRows = keptRows.find();
    struct Read
    {
        TaskListHead head;
        std::shared_ptr<const SeriesRows> rows; // when read or checked
    };
    const SqlWorker *writer = &current.worker();
    Read done = co_await current.readTogether<Read>(
        [query, head = std::move(head), oneOffs = query.oneOffMatch(), counts = keptHeadCounts(), writer,
         series = std::move(series), seriesRows = std::move(seriesRows), knownRows = std::move(knownRows),
         rows](const SqlWorker::EachRow &each) {
            // Noted before the job's first statement: what was written up to here is what it reads.
            const SqlWorker::VersionState at = writer->versionState();
            Read out;
            TaskListHead &result = out.head;
            std::optional<qint64> lastEnd;
            const auto count = [&] { return counts->count(each, *writer, at, oneOffs); };
            if (rows > 0) {
                result.tasks = head.read(each, &result.openOneOffCount, &lastEnd, count);
            } else {
                // No row of it is shown: it is counted, and only series without dates are read.
                result.openOneOffCount = count();
                lastEnd = std::numeric_limits<qint64>::min() / 2;
            }
            result.openOneOffs = result.tasks.size();
            if (!lastEnd) {
                result.tasks.append(ObjectGetter<QVTask>::readIn(each, series));
            } else {
                // Of thousands of series only those whose open row can end by the head's last row
                // are read; the others are counted.
                out.rows = knownRows && SeriesRows::Kept::stillCurrent(each, *knownRows)
                    ? knownRows->rows
                    : SeriesRows::read(each, seriesRows);
                const QList<qint64> reaching = out.rows->reaching(*lastEnd, &result.seriesRowsLeft);
                if (!reaching.isEmpty())
                    result.tasks.append(ObjectGetter<QVTask>::readIn(each, query.seriesStatement(reaching)));
            }
            // Tasks the list's order cannot tell apart keep the order of the whole read.
            std::ranges::stable_sort(result.tasks, {}, [](const QVTask &task) {
                return std::tuple(row_codes::encode(task.state), row_codes::encode(task.objectStatus),
                                  *task.internalId);
            });
            return out;
        });
    // Kept again when checked, so that later reads compare with this version.
    if (done.rows)
        keptRows.keep(std::move(done.rows));
    co_return kept.keep(std::move(done.head));
}

QCoro::Task<std::optional<TaskListHead>> DataSourceTreeReads::getNoContextTaskHead(qsizetype rows)
{
    const DbExecutor current = executor();
    NoContextHeadRead head(rows);
    const QString key =
        KeptRead<std::optional<TaskListHead>>::keyOf({ head.nextParents(), head.headStatementOf(0) });
    // The list shows no folder: a folder's write leaves its head as it was.
    const KeptTaskList<std::optional<TaskListHead>> kept(keptTaskLists(), current, key);
    if (std::optional<std::optional<TaskListHead>> found = kept.find())
        co_return std::move(*found);
    const KeptNoContextWalk keptWalk(keptHeadOneOffs(), current, QStringLiteral("walk:") + key);
    std::optional<KeptNoContextWalk::Found> known = keptWalk.find();
    struct Read
    {
        std::optional<TaskListHead> head;
        KeptNoContextWalk::Kept walk;
    };
    const SqlWorker *writer = &current.worker();
    const bool keeps = !current.isTransaction();
    Read done = co_await current.readTogether<Read>(
        [head = std::move(head), known = std::move(known), writer, keeps](const SqlWorker::EachRow &each) {
            // Noted before the job's first statement: what was written up to here is what it reads.
            const SqlWorker::VersionState at = writer->versionState();
            Read out;
            auto walk = keeps ? std::make_shared<NoContextHeadRead::Walk>() : nullptr;
            if (known && !at.inTransaction && at.version == known->version)
                out.head = head.mend(each, *known->value, known->tasks, known->links, walk.get());
            if (!out.head)
                out.head = head.read(each, walk.get());
            if (out.head)
                out.walk = std::move(walk);
            return out;
        });
    keptWalk.keep(std::move(done.walk));
    co_return kept.keep(std::move(done.head));
}

QCoro::Task<TaskListHead> DataSourceTreeReads::readTaskHead(DbExecutor current, task_keys::HeadRead head,
                                                            KeptMatchCount::Match oneOffs,
                                                            SqlStatement namedKeys, SqlStatement series,
                                                            qsizetype rows, bool hasNamed,
                                                            std::optional<SqlStatement> linkPlaces)
{
    const KeptTaskList<TaskListHead> kept(
        keptTaskLists(), current, KeptRead<TaskListHead>::keyOf({ head.statement(), namedKeys, series }));
    if (std::optional<TaskListHead> found = kept.find())
        co_return std::move(*found);
    const KeptSeries keptSeries(keptHeadSeries(), current, series);
    std::optional<KeptSeries::Found> knownSeries = keptSeries.find();
    const KeptOneOffs keptOneOffs(keptHeadOneOffs(), current, head.statement());
    std::optional<KeptOneOffs::Found> knownOneOffs = keptOneOffs.find();
    struct Read
    {
        TaskListHead head;
        KeptSeries::Kept series; // when read, not kept
        KeptOneOffs::Kept oneOffs;
    };
    const SqlWorker *writer = &current.worker();
    Read done = co_await current.readTogether<Read>(
        [head = std::move(head), oneOffs = std::move(oneOffs), counts = keptHeadCounts(), writer,
         namedKeys = std::move(namedKeys), series = std::move(series), rows, hasNamed,
         linkPlaces = std::move(linkPlaces), knownSeries, knownOneOffs](const SqlWorker::EachRow &each) {
            // Noted before the job's first statement: what was written up to here is what it reads.
            const SqlWorker::VersionState at = writer->versionState();
            Read out;
            TaskListHead &result = out.head;
            // Mended only by the rows written up to what this job reads.
            std::optional<task_keys::HeadRows> mended;
            if (knownOneOffs && !at.inTransaction && at.version == knownOneOffs->version)
                mended = head.mend(each, *knownOneOffs->value,
                                   KeptOneOffs::retested(each, *knownOneOffs, oneOffs.links));
            if (mended) {
                result.tasks = mended->tasks;
                result.openOneOffCount =
                    mended->whole ? mended->tasks.size() : counts->count(each, *writer, at, oneOffs);
                out.oneOffs = std::make_shared<const task_keys::HeadRows>(std::move(*mended));
            } else {
                auto read = std::make_shared<task_keys::HeadRows>();
                result.tasks = head.read(
                    each, &result.openOneOffCount, nullptr,
                    [&] { return counts->count(each, *writer, at, oneOffs); }, read.get());
                out.oneOffs = std::move(read);
            }
            // The tasks a stored order names take the places of named tasks wherever those are;
            // a head that holds every task has them already.
            if (hasNamed && result.openOneOffCount > rows) {
                QSet<qint64> read;
                for (const QVTask &task : std::as_const(result.tasks))
                    read.insert(*task.internalId);
                for (QVTask &task : task_keys::read(each, namedKeys)) {
                    if (!read.contains(*task.internalId))
                        result.tasks.append(std::move(task));
                }
            }
            result.openOneOffs = result.tasks.size();
            std::shared_ptr<KeptSeries::Series> readSeries;
            if (knownSeries && !KeptSeries::seriesWritten(each, *knownSeries)) {
                result.tasks.append(knownSeries->series->tasks);
            } else {
                readSeries = KeptSeries::read(each, series);
                result.tasks.append(readSeries->tasks);
            }
            // Tasks the list's order cannot tell apart keep the order of the whole read: the order
            // of the links of a context, else by state, status and id.
            QHash<qint64, qint64> places;
            if (linkPlaces) {
                // Kept series keep their places.
                const qsizetype placed = readSeries ? result.tasks.size() : result.openOneOffs;
                QJsonArray ids;
                for (qsizetype i = 0; i < placed; ++i)
                    ids.append(*result.tasks[i].internalId);
                QVariantList values = linkPlaces->values;
                values.last() = QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact));
                each(linkPlaces->sql, values,
                     [&](const SqlRow &row) { places.insert(row.int64(0), row.int64(1)); });
                if (readSeries) {
                    for (const QVTask &task : std::as_const(readSeries->tasks))
                        readSeries->places.insert(*task.internalId, places.value(*task.internalId));
                } else {
                    places.insert(knownSeries->series->places);
                }
            }
            out.series = std::move(readSeries);
            std::ranges::stable_sort(result.tasks, {}, [&](const QVTask &task) {
                const qint64 id = *task.internalId;
                return linkPlaces
                    ? std::tuple(places.value(id), qint64(0), qint64(0))
                    : std::tuple(row_codes::encode(task.state), row_codes::encode(task.objectStatus), id);
            });
            return out;
        });
    // Kept again when checked, so that later reads compare with this version.
    keptSeries.keep(done.series ? std::move(done.series) : knownSeries->series);
    keptOneOffs.keep(std::move(done.oneOffs));
    co_return kept.keep(std::move(done.head));
}

QCoro::Task<QList<QVTask>> DataSourceTreeReads::getTaskKeysWithoutPriority()
{
    const DbExecutor current = executor();
    const ObjectsWithoutPriorityQuery query(objectTableOf<QVTask>(), current);
    const SqlStatement keys = query.keyStatement();
    const SqlStatement series = query.seriesStatement();
    const KeptTaskList<QList<QVTask>> kept(keptTaskLists(), current,
                                           KeptRead<QList<QVTask>>::keyOf({ keys, series }));
    if (std::optional<QList<QVTask>> tasks = kept.find())
        co_return std::move(*tasks);
    // The keys, all of active tasks with the default status, come in the order of the index they
    // are read from.
    co_return kept.keep(
        co_await keysWithSeries(current, keys, series, [](QList<QVTask> tasks, QList<QVTask> found) {
            return mergeByStateStatusId(ObjectGetter<QVTask>::orderedById(std::move(tasks)),
                                        std::move(found));
        }));
}

QCoro::Task<QList<QVProject>> DataSourceTreeReads::projectsWithoutPriority(QList<QVObjectState> states)
{
    const DbExecutor current = executor();
    const ObjectsWithoutPriorityQuery query(objectTableOf<QVProject>(), current,
                                            query_support::enumCodes(states));
    const SqlStatement statement = query.statement();
    // A project row names its folder's uuid and its contexts' uuids through joins.
    const KeptTableRead<QList<QVProject>> kept(
        keptTaskLists(), current, KeptRead<QList<QVProject>>::keyOf({ statement }),
        { QStringLiteral("Project"), QStringLiteral("Folder"), QStringLiteral("Contexts_Projects"),
          QStringLiteral("Context") });
    if (std::optional<QList<QVProject>> projects = kept.find())
        co_return std::move(*projects);
    co_return kept.keep(co_await ObjectGetter<QVProject>::read(current, statement));
}

QCoro::Task<QList<QVTask>> DataSourceTreeReads::getTaskKeysByContext(QString contextUuid,
                                                                     QList<QVObjectState> states)
{
    if (contextUuid == ContextObjectsQuery::noContext)
        co_return co_await getObjectsByContext<QVTask>(std::move(contextUuid), std::move(states));
    const DbExecutor current = executor();
    ContextObjectsQuery query(objectTableOf<QVTask>(), std::move(contextUuid),
                              query_support::enumCodes(states), current);
    const KeptTaskList<QList<QVTask>> kept(keptTaskLists(), current,
                                           KeptRead<QList<QVTask>>::keyOf({ query.keyStatement() }));
    if (std::optional<QList<QVTask>> tasks = kept.find())
        co_return std::move(*tasks);
    // One walk over the context's links finds every task and which ones recur; those are read
    // whole by id in the same job, so a context of series reads each task once.
    co_return kept.keep(co_await current.readTogether<QList<QVTask>>(
        [query = std::move(query)](const SqlWorker::EachRow &each) {
            task_keys::KeysWithSeries keys = task_keys::readWithSeries(each, query.keyStatement());
            if (keys.series.isEmpty())
                return std::move(keys.tasks);
            QList<qint64> ids;
            ids.reserve(keys.series.size());
            for (const qsizetype place : std::as_const(keys.series))
                ids.append(*keys.tasks[place].internalId);
            QList<QVTask> series = ObjectGetter<QVTask>::readIn(each, query.seriesStatement(ids));
            QHash<qint64, qsizetype> found;
            found.reserve(series.size());
            for (qsizetype i = 0; i < series.size(); ++i)
                found.insert(*series[i].internalId, i);
            // A task linked twice to the context takes both places, as in the whole read.
            QHash<qint64, qsizetype> placed;
            for (const qsizetype place : std::as_const(keys.series)) {
                QVTask &task = keys.tasks[place];
                const qint64 id = *task.internalId;
                if (const auto before = placed.constFind(id); before != placed.constEnd()) {
                    task = keys.tasks[*before];
                    continue;
                }
                if (const auto whole = found.constFind(id); whole != found.constEnd()) {
                    task = std::move(series[*whole]);
                    placed.insert(id, place);
                }
            }
            return std::move(keys.tasks);
        }));
}

QCoro::Task<QStringList> DataSourceTreeReads::getParentBreadcrumb(QString uuid, QVObjectType type,
                                                                  QString field)
{
    ParentBreadcrumbQuery query({ uuid }, type, std::move(field), executor());
    const QHash<QString, QStringList> breadcrumbs = co_await query.get();
    co_return breadcrumbs.value(uuid);
}

QCoro::Task<QHash<QString, QStringList>>
DataSourceTreeReads::getParentBreadcrumbList(QStringList uuids, QVObjectType type, QString field)
{
    using Breadcrumbs = QHash<QString, QStringList>;
    uuids.removeDuplicates();
    // Given in any order, as a set's values come.
    uuids.sort();
    const DbExecutor current = executor();
    const ObjectTable &table = objectTableOf(type);
    QStringList tables { table.tableName };
    if (table.parentTableName != table.tableName)
        tables.append(table.parentTableName);
    const KeptTableRead<Breadcrumbs> kept =
        m_keptExtras.read<Breadcrumbs>(current,
                                       QStringLiteral("breadcrumbs:%1:").arg(int(type)) +
                                           KeptReads::keyOf(QStringList { field }) + KeptReads::keyOf(uuids),
                                       std::move(tables), uuids.size() <= KeptReads::kMaxIds);
    if (std::optional<Breadcrumbs> found = kept.find())
        co_return std::move(*found);
    ParentBreadcrumbQuery query(std::move(uuids), type, std::move(field), current);
    co_return kept.keep(co_await query.get());
}

QCoro::Task<QList<QVContext>> DataSourceTreeReads::getContextsByUuids(QStringList uuids,
                                                                      QList<QVObjectState> states)
{
    ContextsQuery query =
        ContextsQuery::byObjects(std::move(uuids), query_support::enumCodes(states), executor());
    co_return ObjectGetter<QVContext>::toObjects(co_await query.get());
}

QCoro::Task<QHash<QString, qint64>> DataSourceTreeReads::getProjectIconIdMap(QStringList projectUuids)
{
    using Icons = QHash<QString, qint64>;
    projectUuids.sort();
    const DbExecutor current = executor();
    const KeptTableRead<Icons> kept =
        m_keptExtras.read<Icons>(current, QStringLiteral("icons:") + KeptReads::keyOf(projectUuids),
                                 { QStringLiteral("Project") }, projectUuids.size() <= KeptReads::kMaxIds);
    if (std::optional<Icons> found = kept.find())
        co_return std::move(*found);
    ProjectIconIdMapQuery query(std::move(projectUuids), current);
    co_return kept.keep(co_await query.get());
}

QCoro::Task<QHash<QString, QVTask>> DataSourceTreeReads::getTasksMappedByUuid(QStringList uuids,
                                                                              QList<QVObjectState> states)
{
    using Tasks = QHash<QString, QVTask>;
    uuids.removeDuplicates();
    uuids.sort();
    const DbExecutor current = executor();
    const QList<int> stateCodes = query_support::enumCodes(states);
    // A task names its parent's uuid and its contexts' uuids.
    const KeptTableRead<Tasks> kept = m_keptExtras.read<Tasks>(
        current,
        QStringLiteral("tasks:") + KeptReads::keyOf(stateCodes) + QLatin1Char('|') + KeptReads::keyOf(uuids),
        taskListTables(), uuids.size() <= KeptReads::kMaxIds);
    std::optional<KeptAcrossWrites::Stale<Tasks>> stale = kept.findMendable(kMendedTaskRows);
    if (stale && stale->written.isEmpty())
        co_return std::move(stale->value);
    Tasks tasks;
    QStringList read = uuids;
    // Only the tasks' own rows were written: those of them, and any uuid that had no task in the
    // states (it may have one now), are read again.
    if (stale && stale->written.size() == 1 && stale->written.contains(QStringLiteral("Task"))) {
        const QSet<qint64> written = stale->written.value(QStringLiteral("Task"));
        tasks = std::move(stale->value);
        read.clear();
        for (const QString &uuid : std::as_const(uuids)) {
            const auto found = tasks.constFind(uuid);
            if (found == tasks.cend() || written.contains(found->internalId.value_or(0))) {
                read.append(uuid);
                tasks.remove(uuid);
            }
        }
    }
    if (!read.isEmpty()) {
        const ObjectsQuery query =
            ObjectsQuery::byUuids(objectTableOf<QVTask>(), std::move(read), stateCodes, current);
        for (QVTask &task : co_await ObjectGetter<QVTask>::read(current, query.statement()))
            tasks.insert(task.uuid, std::move(task));
    }
    co_return kept.keep(std::move(tasks));
}

std::shared_ptr<KeptAcrossWrites> DataSourceTreeReads::keptTaskLists()
{
    if (!m_keptTaskLists)
        m_keptTaskLists = std::make_shared<KeptAcrossWrites>(kKeptKeyLists);
    return m_keptTaskLists;
}

std::shared_ptr<KeptAcrossWrites> DataSourceTreeReads::keptHeadSeries()
{
    if (!m_keptHeadSeries)
        m_keptHeadSeries = std::make_shared<KeptAcrossWrites>(kKeptKeyLists);
    return m_keptHeadSeries;
}

std::shared_ptr<KeptAcrossWrites> DataSourceTreeReads::keptHeadOneOffs()
{
    if (!m_keptHeadOneOffs)
        m_keptHeadOneOffs = std::make_shared<KeptAcrossWrites>(kKeptKeyLists);
    return m_keptHeadOneOffs;
}

std::shared_ptr<KeptMatchCount> DataSourceTreeReads::keptHeadCounts()
{
    if (!m_keptHeadCounts)
        m_keptHeadCounts = std::make_shared<KeptMatchCount>(kKeptKeyLists);
    return m_keptHeadCounts;
}

std::shared_ptr<ReadMemo> DataSourceTreeReads::keptKeys()
{
    if (!m_keptKeys)
        m_keptKeys = std::make_shared<ReadMemo>(kKeptKeyLists);
    return m_keptKeys;
}

template<typename T>
QCoro::Task<QList<std::shared_ptr<const T>>>
DataSourceTreeReads::treeObjects(QList<QVObjectState> states, std::optional<QList<QVObjectStatus>> statuses)
{
    const DbExecutor current = executor();
    std::shared_ptr<KeptAcrossWrites> kept;
    if (!current.isTransaction()) {
        if (!m_keptTrees)
            m_keptTrees = std::make_shared<KeptAcrossWrites>();
        kept = m_keptTrees;
    }
    const QList<int> stateCodes = query_support::enumCodes(states);
    std::optional<QList<int>> statusCodes;
    if (statuses)
        statusCodes = query_support::enumCodes(*statuses);
    // The built-in objects' titles are read in the interface language, so a switch of language
    // must not find the titles of the one before.
    QString key =
        QString::fromLatin1(typeid(T).name()) + QLatin1Char(':') + Localization::locale() + QLatin1Char(':');
    for (const int code : stateCodes)
        key += QString::number(code) + QLatin1Char(',');
    key += statusCodes ? QStringLiteral("|") : QStringLiteral("|any");
    for (const int code : statusCodes.value_or(QList<int> {}))
        key += QString::number(code) + QLatin1Char(',');
    const SqlWorker &worker = current.worker();
    const SqlWorker::VersionState state = worker.versionState();
    const quint64 version = state.version;
    using Objects = QList<std::shared_ptr<const T>>;
    const QString table = std::is_same_v<T, QVFolder> ? QStringLiteral("Folder")
        : std::is_same_v<T, QVProject>                ? QStringLiteral("Project")
                                                      : QStringLiteral("Context");
    const auto read = [](const TreeObjectsQuery &query) -> QCoro::Task<Objects> {
        if constexpr (std::is_same_v<T, QVFolder>)
            return query.folders();
        else if constexpr (std::is_same_v<T, QVProject>)
            return query.projects();
        else
            return query.contexts();
    };
    std::optional<Objects> objects;
    if (kept) {
        std::optional<KeptAcrossWrites::Stale<Objects>> found =
            kept->findMendable<Objects>(worker, version, key, kMendedTreeRows);
        if (found && found->written.isEmpty())
            co_return std::move(found->value);
        // After a write of a few of these objects only those rows are read again. A written folder
        // may have changed the parent of any project (a join names it): those are read whole.
        if (found && found->written.size() == 1 && found->written.contains(table)) {
            const QSet<qint64> &touched = found->written.value(table);
            TreeObjectsQuery query(current, stateCodes, statusCodes);
            query.onlyRows(QList<qint64>(touched.cbegin(), touched.cend()));
            objects = TreeObjectsQuery::mended(found->value, touched, co_await read(query),
                                               !std::is_same_v<T, QVProject>);
        }
    }
    if (!objects)
        objects = co_await read(TreeObjectsQuery(current, stateCodes, statusCodes));
    // Beside an open transaction the read gives what was committed before it (see KeptTaskList).
    if (kept && !state.inTransaction) {
        // A project's row names its folder's uuid through a join.
        QStringList tables;
        if constexpr (std::is_same_v<T, QVFolder>)
            tables = { QStringLiteral("Folder") };
        else if constexpr (std::is_same_v<T, QVProject>)
            tables = { QStringLiteral("Project"), QStringLiteral("Folder") };
        else
            tables = { QStringLiteral("Context") };
        kept->keep(version, worker.dataVersion(), key, std::move(tables), *objects);
    }
    co_return std::move(*objects);
}

QCoro::Task<QList<std::shared_ptr<const QVFolder>>>
DataSourceTreeReads::getTreeFolders(QList<QVObjectState> states,
                                    std::optional<QList<QVObjectStatus>> statuses)
{
    return treeObjects<QVFolder>(std::move(states), std::move(statuses));
}

QCoro::Task<QList<std::shared_ptr<const QVProject>>>
DataSourceTreeReads::getTreeProjects(QList<QVObjectState> states,
                                     std::optional<QList<QVObjectStatus>> statuses)
{
    return treeObjects<QVProject>(std::move(states), std::move(statuses));
}

QCoro::Task<QList<std::shared_ptr<const QVContext>>>
DataSourceTreeReads::getTreeContexts(QList<QVObjectState> states)
{
    return treeObjects<QVContext>(std::move(states), std::nullopt);
}
