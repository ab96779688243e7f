#include "core/data/database/no_context_head_read.h"

#include "core/data/database/object_getter.h"
#include "core/data/database/object_kind.h"
#include "core/data/database/object_select.h"
#include "core/data/database/query_support.h"
#include "core/data/database/task_keys.h"
#include "core/domain/model/qv_task.h"

#include <algorithm>

namespace {

const QString kTable = QStringLiteral("Task");

// Open (active, default status) and linked to no context that exists.
QString openWithoutContext()
{
    return QStringLiteral(
        "\"Task\".\"state\" = 0 AND \"Task\".\"status\" = 0 AND NOT EXISTS (SELECT 1 FROM "
        "\"Contexts_Tasks\" AS \"links\" WHERE \"links\".\"task_id\" = \"Task\".\"internal_id\" "
        "AND +\"links\".\"context_id\" IN (SELECT \"internal_id\" FROM \"Context\"))");
}

ObjectSelect seriesGetter()
{
    // Tasks linked to no existing context have no contexts to read.
    ObjectTable table = objectTableOf<QVTask>();
    table.hasContexts = false;
    ObjectSelect getter;
    getter.initGetter(table, table.parentTableName);
    return getter;
}

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

NoContextHeadRead::NoContextHeadRead(qsizetype rows)
    : m_rows(rows)
{
    const QString open = openWithoutContext();
    const QString hasOpen =
        QStringLiteral(
            "EXISTS (SELECT 1 FROM \"Task\" WHERE \"Task\".\"parent_id\" = \"Project\".\"internal_id\" "
            "AND ") +
        open + QLatin1Char(')');
    m_systemParents = { QStringLiteral("SELECT \"internal_id\", \"uuid\" FROM \"Project\" WHERE \"uuid\" IN "
                                       "('vorn_box', '1_step_actions') ORDER BY \"uuid\" = '1_step_actions'"),
                        {} };
    // The next parents in the order of their uuids' bytes, which is the order of their characters.
    m_nextParents = { QStringLiteral(
                          "SELECT \"internal_id\", \"uuid\" FROM \"Project\" WHERE \"uuid\" > ? AND "
                          "\"uuid\" NOT IN ('vorn_box', '1_step_actions') AND ") +
                          hasOpen + QStringLiteral(" ORDER BY \"uuid\" LIMIT ?"),
                      { QStringLiteral(""), kParentBatch } };
    // Each parent id once, found by a seek past the one before: a few thousand seeks instead of a
    // walk through every task.
    m_missingParent = {
        QStringLiteral("WITH RECURSIVE \"parents\"(\"id\") AS (SELECT MIN(\"parent_id\") FROM \"Task\" "
                       "UNION ALL SELECT (SELECT MIN(\"parent_id\") FROM \"Task\" WHERE \"parent_id\" > "
                       "\"parents\".\"id\") FROM \"parents\" WHERE \"parents\".\"id\" IS NOT NULL) "
                       "SELECT 1 FROM \"parents\" WHERE \"parents\".\"id\" IS NOT NULL AND "
                       "\"parents\".\"id\" NOT IN (SELECT \"internal_id\" FROM \"Project\") AND EXISTS "
                       "(SELECT 1 FROM \"Task\" WHERE \"Task\".\"parent_id\" = \"parents\".\"id\" AND ") +
            open + QStringLiteral(") LIMIT 1"),
        {}
    };
    m_openOneOffs =
        QStringLiteral("\"Task\".\"parent_id\" = ? AND \"Task\".\"repetition\" IS NULL AND ") + open;
    m_series = seriesGetter().sqlQuery(
        QStringLiteral("\"Task\".\"parent_id\" = ? AND \"Task\".\"repetition\" IS NOT NULL AND ") + open,
        { QVariant() });
}

SqlStatement NoContextHeadRead::headStatementOf(qint64 parentId) const
{
    task_keys::HeadRead head(kTable, m_openOneOffs, { parentId }, std::nullopt, m_rows);
    return head.statement();
}

SqlStatement NoContextHeadRead::seriesStatementOf(qint64 parentId) const
{
    SqlStatement series = m_series;
    series.values.last() = parentId;
    return series;
}

std::optional<TaskListHead> NoContextHeadRead::read(const SqlWorker::EachRow &each) const
{
    TaskListHead head;
    QList<QVTask> series;
    qsizetype remaining = m_rows;
    qint64 counted = 0;
    // Reads the parent's tasks; false once its one-off tasks fill the head.
    const auto readParent = [&](qint64 id, const QString &uuid) {
        const task_keys::HeadRead oneOffs(kTable, m_openOneOffs, { id }, std::nullopt, remaining);
        qint64 total = 0;
        for (QVTask &task : oneOffs.read(each, &total)) {
            task.parentUuid = uuid;
            head.tasks.append(std::move(task));
        }
        counted += total;
        series.append(ObjectGetter<QVTask>::readIn(each, seriesStatementOf(id)));
        if (total >= remaining) {
            remaining = 0;
            return false;
        }
        remaining -= total;
        return true;
    };
    bool more = true;
    each(m_systemParents.sql, m_systemParents.values, [&](const SqlRow &row) {
        if (more)
            more = readParent(row.int64(0), row.text(1));
    });
    if (more) {
        // A task of a missing project has no parent uuid: it would come before the other projects.
        bool missing = false;
        each(m_missingParent.sql, m_missingParent.values, [&](const SqlRow &) { missing = true; });
        if (missing)
            return std::nullopt;
    }
    QVariantList next = m_nextParents.values;
    bool foreign = false;
    while (more && !foreign) {
        qint64 found = 0;
        each(m_nextParents.sql, next, [&](const SqlRow &row) {
            ++found;
            if (!more || foreign)
                return;
            const QString uuid = row.text(1);
            next[0] = uuid;
            // Characters past ASCII may compare otherwise in UTF-16 than in SQLite's bytes.
            if (!isAscii(uuid))
                foreign = true;
            if (!foreign)
                more = readParent(row.int64(0), uuid);
        });
        if (found < kParentBatch)
            break;
    }
    if (foreign)
        return std::nullopt;
    // A head that fills its rows exactly may have parents after it: the list is taken to go on.
    if (!more && counted == m_rows)
        ++counted;
    head.openOneOffs = head.tasks.size();
    head.openOneOffCount = counted;
    head.tasks.append(std::move(series));
    // As the whole read walks them: the index of state and status, then the row id.
    std::ranges::stable_sort(head.tasks, {}, [](const QVTask &task) { return *task.internalId; });
    return head;
}
