/*
 * Works out which recurring tasks of a list can have their open row within a time bound, and
 * reuses that work until a write could change it. `read` fills the sets on the SQL thread, and
 * `reaching` then splits the rows by the bound without touching the database. With a `Kept`,
 * `find` comes first, and what it returns counts only if `stillCurrent` agrees within the read.
 * Rows that were read anew are handed to `keep`.
 */
#include "core/data/database/series_rows.h"

#include "core/data/database/kept_across_writes.h"
#include "core/data/database/object_getter.h"
#include "core/data/database/query_support.h"
#include "core/data/database/read_memo.h"
#include "core/data/mapper/row_codes.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/util/open_occurrence.h"

#include <QtCore/QHash>

#include <span>

namespace {

const QString taskTable = QStringLiteral("Task");
const QString linkTable = QStringLiteral("Contexts_Tasks");

QString jsonOf(const QList<qint64> &ids)
{
    return query_support::jsonArrayOf(std::span<const qint64>(ids.constData(), size_t(ids.size())));
}

} // namespace

QList<qint64> SeriesRows::reaching(qint64 lastEnd, qint64 *left) const
{
    QList<qint64> ids;
    *left = 0;
    // The slack widens the bound: with `lastEnd` 10000, a row ending at 17200 is returned and one
    // ending at 17201 is only counted. Rows without an end are returned whatever the bound.
    for (const Row &row : m_rows) {
        if (!row.end || *row.end <= lastEnd + kSlack)
            ids.append(row.id);
        else
            ++*left;
    }
    return ids;
}

std::shared_ptr<const SeriesRows> SeriesRows::read(const SqlWorker::EachRow &each,
                                                   const Statements &statements)
{
    auto made = std::make_shared<SeriesRows>();
    QList<qint64> withEvents;
    each(statements.places.sql, statements.places.values, [&](const SqlRow &row) {
        const qint64 id = row.int64(0);
        // Recorded even when the series turns out to give no open row, so that `find` also notices
        // a write to a series that is over.
        made->m_series.insert(id);
        // The missing date is tested before the events, so a series that lacks one is never
        // walked, even if it has events.
        if (row.int64(1) != 0)
            made->m_rows.push_back({ id, std::nullopt });
        else if (row.int64(3) != 0)
            withEvents.append(id);
        else
            made->m_rows.push_back({ id, row.int64(2) });
    });
    if (!withEvents.isEmpty()) {
        const QList<QVTask> series = ObjectGetter<QVTask>::readIn(each, statements.whole(withEvents));
        QStringList uuids;
        uuids.reserve(series.size());
        for (const QVTask &task : series)
            uuids.append(task.uuid);
        QHash<QString, QList<QVEvent>> events;
        for (QVEvent &event : ObjectGetter<QVEvent>::readIn(each, statements.events(uuids)))
            events[event.objectUuid].append(std::move(event));
        // A series whose walk finds no open occurrence adds no row and stays only in `m_series`.
        // One without an entry in `events` is walked with an empty list.
        for (const QVTask &task : series) {
            if (const std::optional<QVTask> open = OpenOccurrence::of(task, events.value(task.uuid)))
                made->m_rows.push_back({ *task.internalId, row_codes::wallClockSeconds(open->endDate) });
        }
    }
    each(statements.links.sql, statements.links.values,
         [&](const SqlRow &row) { made->m_links.insert(row.int64(0)); });
    return made;
}

SeriesRows::Kept::Kept(std::shared_ptr<KeptAcrossWrites> kept, const DbExecutor &executor,
                       const Statements &statements)
    : m_kept(executor.isTransaction() ? nullptr : std::move(kept))
    , m_worker(&executor.worker())
    , m_key(QStringLiteral("series rows\x1e") + KeptRead<int>::keyOf({ statements.places, statements.links }))
{
    // The version is taken at construction, so build this before reading: `keep` files the rows
    // under this version, not under the one current when it runs.
    const SqlWorker::VersionState state = m_worker->versionState();
    m_version = state.version;
    m_settled = !state.inTransaction;
}

std::optional<SeriesRows::Kept::Found> SeriesRows::Kept::find() const
{
    using Rows = std::shared_ptr<const SeriesRows>;
    if (!m_kept)
        return std::nullopt;
    std::optional<KeptAcrossWrites::Stale<Rows>> stale =
        m_kept->findMendable<Rows>(*m_worker, m_version, m_key, kCheckedRows);
    if (!stale)
        return std::nullopt;
    Found found { std::move(stale->value), {}, {} };
    for (auto rows = stale->written.cbegin(); rows != stale->written.cend(); ++rows) {
        // A written event may move or end a series' row; a written context may be a priority now.
        if (rows.key() != taskTable && rows.key() != linkTable)
            return std::nullopt;
        for (const qint64 id : *rows) {
            // A known row may have been changed by the write, so it ends the reuse. An unknown id,
            // such as that of a new task, is only noted for `stillCurrent` to look up.
            if ((rows.key() == taskTable ? found.rows->m_series : found.rows->m_links).contains(id))
                return std::nullopt;
            (rows.key() == taskTable ? found.tasks : found.links).append(id);
        }
    }
    return found;
}

bool SeriesRows::Kept::stillCurrent(const SqlWorker::EachRow &each, const Found &found)
{
    bool recurring = false;
    if (!found.tasks.isEmpty())
        each(
            QStringLiteral("SELECT 1 FROM \"Task\" WHERE \"internal_id\" IN (SELECT value FROM json_each(?)) "
                           "AND \"repetition\" IS NOT NULL LIMIT 1"),
            { jsonOf(found.tasks) }, [&](const SqlRow &) { recurring = true; });
    // Skipped once a written task has settled the answer. A link that no longer exists joins to
    // nothing and so does not count.
    if (!recurring && !found.links.isEmpty())
        each(QStringLiteral(
                 "SELECT 1 FROM \"Contexts_Tasks\" AS \"links\" JOIN \"Task\" ON \"Task\".\"internal_id\" "
                 "= \"links\".\"task_id\" WHERE \"links\".\"id\" IN (SELECT value FROM json_each(?)) "
                 "AND \"Task\".\"repetition\" IS NOT NULL LIMIT 1"),
             { jsonOf(found.links) }, [&](const SqlRow &) { recurring = true; });
    return !recurring;
}

void SeriesRows::Kept::keep(std::shared_ptr<const SeriesRows> rows) const
{
    // Nothing is kept by an executor in a transaction, nor when the worker had one open at
    // construction, since what was read then could still be rolled back.
    if (m_kept && m_settled)
        m_kept->keep(m_version, m_worker->dataVersion(), m_key,
                     { taskTable, linkTable, QStringLiteral("Context"), QStringLiteral("Event") },
                     std::move(rows));
}
