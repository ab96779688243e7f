/*
 * Reads the head of the list of open tasks linked to no existing context, walking parent after
 * parent until their one-off tasks fill the wanted rows. read() takes the system parents, looks
 * for tasks of missing projects, then takes the other parents in batches by uuid; given a Walk, it
 * also notes what each parent gave. mend() goes over such a Walk again and redoes only what
 * written tasks and links can have changed. Both return nothing when they cannot tell the head
 * exactly, and the caller must then get the list another way. Series of the parents visited come
 * along without using up rows.
 */
#include "core/data/database/no_context_head_read.h"

#include "core/data/database/object_getter.h"
#include "core/data/database/object_kind.h"
#include "core/data/database/object_select.h"
#include "core/data/database/query_support.h"
#include "core/data/database/task_keys.h"
#include "core/domain/model/qv_task.h"

#include <algorithm>
#include <span>
#include <tuple>
#include <vector>

namespace {

const QString kTable = QStringLiteral("Task");

// Open (active, default status) and linked to no context that exists.
QString openWithoutContext()
{
    // A link whose context is gone does not count as a link. The unary plus keeps SQLite from
    // using an index on `context_id` for that term, which leaves the links to be sought by task.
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

// Where a parent comes in the walk: the system parents first, then the others by uuid (of ASCII
// uuids, the order of SQLite's bytes).
std::tuple<int, QString> placeOfParent(const QString &uuid)
{
    // This must agree with the order in which read() visits parents, as mend() decides by it
    // whether a parent lies past the end of the walk. The first number settles it before any uuid
    // is compared: { 1, "" } comes before { 2, "0a" }.
    if (uuid == QLatin1String("vorn_box"))
        return { 0, QString() };
    if (uuid == QLatin1String("1_step_actions"))
        return { 1, QString() };
    return { 2, uuid };
}

QString jsonOfIds(const QSet<qint64> &ids)
{
    const std::vector<qint64> list(ids.cbegin(), ids.cend());
    return query_support::jsonArrayOf(std::span<const qint64>(list));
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
    // The comparison in ORDER BY gives 0 for 'vorn_box' and 1 for '1_step_actions', which puts
    // them in that order.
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
    // One-off tasks and series share the condition and differ only in `repetition`. The parent's
    // id is the one argument of each.
    m_openOneOffs =
        QStringLiteral("\"Task\".\"parent_id\" = ? AND \"Task\".\"repetition\" IS NULL AND ") + open;
    m_openSeries =
        QStringLiteral("\"Task\".\"parent_id\" = ? AND \"Task\".\"repetition\" IS NOT NULL AND ") + open;
    // The null holds the place of the parent's id, so the statement is built once and
    // seriesStatementOf() only fills in the id.
    m_series = seriesGetter().sqlQuery(m_openSeries, { QVariant() });
}

// One pass gives both the links and the tasks to count. A task in two existing contexts comes as
// two rows, each with its link's id; repeating tasks come too, as their links must be known as
// well.
SqlStatement NoContextHeadRead::openTasksStatementOf(qint64 parentId) const
{
    // A task without a link to an existing context comes once, with no link.
    return { QStringLiteral(
                 "SELECT \"Task\".\"internal_id\", \"Task\".\"repetition\" IS NULL, \"links\".\"id\" FROM "
                 "\"Task\" LEFT JOIN \"Contexts_Tasks\" AS \"links\" ON \"links\".\"task_id\" = "
                 "\"Task\".\"internal_id\" AND +\"links\".\"context_id\" IN (SELECT \"internal_id\" FROM "
                 "\"Context\") WHERE \"Task\".\"parent_id\" = ? AND \"Task\".\"state\" = 0 AND "
                 "\"Task\".\"status\" = 0"),
             { parentId } };
}

// mend() reads the columns by position: the task, whether it is a one-off, whether its project is
// missing, then the project's id and uuid, which are null when it is.
SqlStatement NoContextHeadRead::retestStatementOf(const QString &ids) const
{
    // Only the rows that belong to the list now, with their parent (none when it is missing).
    return { QStringLiteral("SELECT \"Task\".\"internal_id\", \"Task\".\"repetition\" IS NULL, "
                            "\"Project\".\"internal_id\" IS NULL, \"Project\".\"internal_id\", "
                            "\"Project\".\"uuid\" FROM json_each(?) AS \"written\" CROSS JOIN \"Task\" ON "
                            "\"Task\".\"internal_id\" = \"written\".\"value\" LEFT JOIN \"Project\" ON "
                            "\"Project\".\"internal_id\" = \"Task\".\"parent_id\" WHERE ") +
                 openWithoutContext(),
             { ids } };
}

// Gives the links as a Walk keeps them, those to existing contexts only, for the tasks in `ids`.
SqlStatement NoContextHeadRead::linksOfTasksStatementOf(const QString &ids) const
{
    return { QStringLiteral(
                 "SELECT \"links\".\"id\", \"links\".\"task_id\" FROM json_each(?) AS \"written\" "
                 "CROSS JOIN \"Contexts_Tasks\" AS \"links\" ON \"links\".\"task_id\" = "
                 "\"written\".\"value\" WHERE +\"links\".\"context_id\" IN (SELECT \"internal_id\" "
                 "FROM \"Context\")"),
             { ids } };
}

// The context is not looked at here: a link to a missing one costs one more retested task and
// changes nothing else.
SqlStatement NoContextHeadRead::tasksOfLinksStatementOf(const QString &ids) const
{
    return { QStringLiteral("SELECT \"links\".\"task_id\" FROM json_each(?) AS \"written\" CROSS JOIN "
                            "\"Contexts_Tasks\" AS \"links\" ON \"links\".\"id\" = \"written\".\"value\""),
             { ids } };
}

// The ids are bound before the parent, in the order of the placeholders. Of the tasks in `ids`,
// only series that are open, without context and under this parent come back, so one that moved
// away is left out.
SqlStatement NoContextHeadRead::seriesStatementOf(qint64 parentId, const QString &ids) const
{
    return seriesGetter().sqlQuery(
        QStringLiteral("\"Task\".\"internal_id\" IN (SELECT \"value\" FROM json_each(?)) AND ") +
            m_openSeries,
        { ids, parentId });
}

// Both the first read and the mend build the head here, so that kept rows are mended under the
// condition they were read with. `rows` is what the parents before have left to fill.
task_keys::HeadRead NoContextHeadRead::oneOffsOf(qint64 parentId, qsizetype rows) const
{
    return task_keys::HeadRead(
        KeptMatchCount::Match { .table = kTable, .where = m_openOneOffs, .arguments = { parentId } },
        std::nullopt, rows);
}

// Adds the parent's links and counted tasks to `walk`, but leaves it to the caller to append the
// parent returned.
NoContextHeadRead::Walk::Parent NoContextHeadRead::readParent(const SqlWorker::EachRow &each, qint64 id,
                                                              const QString &uuid, qsizetype rows,
                                                              Walk &walk) const
{
    Walk::Parent parent { .id = id, .uuid = uuid };
    const SqlStatement open = openTasksStatementOf(id);
    each(open.sql, open.values, [&](const SqlRow &row) {
        const qint64 task = row.int64(0);
        // Only a one-off without a link is counted. A series without one goes into neither map, as
        // series are read apart below.
        if (!row.isNull(2)) {
            walk.links.insert(row.int64(2), task);
        } else if (row.int64(1) != 0) {
            walk.counted.insert(task, id);
            ++parent.total;
        }
    });
    qint64 total = 0;
    // The walk over the open tasks has to be finished by now: its total is handed to this read as
    // the count.
    oneOffsOf(id, rows).read(
        each, &total, nullptr, [&parent] { return parent.total; }, &parent.oneOffs);
    parent.series = ObjectGetter<QVTask>::readIn(each, seriesStatementOf(id));
    return parent;
}

// The statement for a parent that has all the rows still to fill, as the first one visited does.
SqlStatement NoContextHeadRead::headStatementOf(qint64 parentId) const
{
    task_keys::HeadRead head(kTable, m_openOneOffs, { parentId }, std::nullopt, m_rows);
    return head.statement();
}

SqlStatement NoContextHeadRead::seriesStatementOf(qint64 parentId) const
{
    SqlStatement series = m_series;
    // The parent's id is the last value bound, after whatever the getter binds itself.
    series.values.last() = parentId;
    return series;
}

// `walk` may be null. It is added to and not cleared, so it should come in empty, and after an
// empty result it may hold part of a walk.
std::optional<TaskListHead> NoContextHeadRead::read(const SqlWorker::EachRow &each, Walk *walk) const
{
    TaskListHead head;
    QList<QVTask> series;
    qsizetype remaining = m_rows;
    qint64 counted = 0;
    // Reads the parent's tasks; false once its one-off tasks fill the head.
    const auto readParentTasks = [&](qint64 id, const QString &uuid) {
        qint64 total = 0;
        // With a walk the tasks are copied, as the walk keeps its own. The parent's uuid is set on
        // the head's copies only, which is why mend() sets it again.
        if (walk) {
            Walk::Parent parent = readParent(each, id, uuid, remaining, *walk);
            total = parent.total;
            for (const QVTask &task : std::as_const(parent.oneOffs.tasks)) {
                head.tasks.append(task);
                head.tasks.last().parentUuid = uuid;
            }
            series.append(parent.series);
            walk->parents.append(std::move(parent));
        } else {
            const task_keys::HeadRead oneOffs(kTable, m_openOneOffs, { id }, std::nullopt, remaining);
            for (QVTask &task : oneOffs.read(each, &total)) {
                task.parentUuid = uuid;
                head.tasks.append(std::move(task));
            }
            series.append(ObjectGetter<QVTask>::readIn(each, seriesStatementOf(id)));
        }
        // The whole total counts, even where the head takes fewer. With 50 rows wanted, a parent
        // of 30 leaves 20; a next one of 25 fills them and ends the walk with 55 counted.
        counted += total;
        if (total >= remaining) {
            remaining = 0;
            return false;
        }
        remaining -= total;
        return true;
    };
    bool more = true;
    // System parents are visited whether or not they have open tasks, unlike the later ones, which
    // are selected for having some.
    each(m_systemParents.sql, m_systemParents.values, [&](const SqlRow &row) {
        if (more)
            more = readParentTasks(row.int64(0), row.text(1));
    });
    if (more) {
        // A task of a missing project has no parent uuid: it would come before the other projects.
        bool missing = false;
        // The statement steps from each parent id to the next greater one, so ids 4, 4, 9 are
        // tried as 4, 9 and then null, which ends it. A head already filled by the system parents
        // is not affected and skips this.
        each(m_missingParent.sql, m_missingParent.values, [&](const SqlRow &) { missing = true; });
        if (missing)
            return std::nullopt;
    }
    QVariantList next = m_nextParents.values;
    bool foreign = false;
    while (more && !foreign) {
        qint64 found = 0;
        each(m_nextParents.sql, next, [&](const SqlRow &row) {
            // Rows are counted even once the head is full, so that `found` tells a full batch from
            // the last one.
            ++found;
            if (!more || foreign)
                return;
            const QString uuid = row.text(1);
            // The next batch begins after the last uuid visited, so no parent is visited twice.
            next[0] = uuid;
            // Characters past ASCII may compare otherwise in UTF-16 than in SQLite's bytes.
            if (!isAscii(uuid))
                foreign = true;
            if (!foreign)
                more = readParentTasks(row.int64(0), uuid);
        });
        if (found < kParentBatch)
            break;
    }
    if (foreign)
        return std::nullopt;
    if (walk)
        walk->filled = !more;
    // A head that fills its rows exactly may have parents after it: the list is taken to go on.
    if (!more && counted == m_rows)
        ++counted;
    // Taken before the series are appended, as only one-offs belong in this number. The sort below
    // then mixes the two, so it does not mark a position in the list. A head of 50 rows filled by
    // exactly 50 tasks reports a count of 51.
    head.openOneOffs = head.tasks.size();
    head.openOneOffCount = counted;
    head.tasks.append(std::move(series));
    // As the whole read walks them: the index of state and status, then the row id.
    std::ranges::stable_sort(head.tasks, {}, [](const QVTask &task) { return *task.internalId; });
    return head;
}

// Only written tasks and links are taken into account: the ids and uuids of the kept parents are
// used as they were. `walk` must not be null, unlike in read().
std::optional<TaskListHead> NoContextHeadRead::mend(const SqlWorker::EachRow &each, const Walk &kept,
                                                    const QSet<qint64> &tasks, const QSet<qint64> &links,
                                                    Walk *walk) const
{
    // An empty walk has no last parent to compare places with further down.
    if (kept.parents.isEmpty())
        return std::nullopt;
    // The tasks whose place in the list may have changed: those written, and those of the links
    // written, as they were and as they are.
    QSet<qint64> retested = tasks;
    if (!links.isEmpty()) {
        for (const qint64 link : links) {
            if (const auto task = kept.links.constFind(link); task != kept.links.cend())
                retested.insert(*task);
        }
        const SqlStatement linked = tasksOfLinksStatementOf(jsonOfIds(links));
        each(linked.sql, linked.values, [&](const SqlRow &row) { retested.insert(row.int64(0)); });
    }
    // All changes go into this copy, and `*walk` is assigned only at the end, so giving up on the
    // way leaves it as it was.
    Walk next = kept;
    QHash<qint64, qsizetype> walked;
    for (qsizetype i = 0; i < next.parents.size(); ++i)
        walked.insert(next.parents[i].id, i);
    for (const qint64 task : std::as_const(retested)) {
        // Each retested task is first taken out of its old parent's total and comes back below if
        // it still belongs. A one-off moved between two walked parents with 12 and 3 tasks thus
        // leaves 11 and 4. Every parent named in `counted` is in the walk, which the look-up
        // relies on.
        if (const auto parent = next.counted.constFind(task); parent != next.counted.cend()) {
            --next.parents[walked.value(*parent)].total;
            next.counted.erase(parent);
        }
    }
    const QString ids = jsonOfIds(retested);
    if (!retested.isEmpty()) {
        bool exact = true;
        const auto lastPlace = placeOfParent(next.parents.last().uuid);
        const SqlStatement retest = retestStatementOf(ids);
        each(retest.sql, retest.values, [&](const SqlRow &row) {
            if (row.int64(2) != 0) {
                exact = false; // its project is missing: only a whole read tells where it goes
                return;
            }
            const qint64 parent = row.int64(3);
            // A series of a walked parent needs nothing here, as it is not counted and is read
            // again with its parent below.
            if (const auto place = walked.constFind(parent); place != walked.cend()) {
                if (row.int64(1) != 0) {
                    next.counted.insert(row.int64(0), parent);
                    ++next.parents[*place].total;
                }
                return;
            }
            // A parent not walked joins the walk, unless it comes after the parent that filled it.
            const QString uuid = row.text(4);
            // A parent before the last one may be absent because it had no open task when the walk
            // was made; now it would take rows, so the kept walk no longer fits. In a walk that
            // was not filled, any new parent would join.
            if (!next.filled || !isAscii(uuid) || !(lastPlace < placeOfParent(uuid)))
                exact = false;
        });
        if (!exact)
            return std::nullopt;
        // All links of the retested tasks are replaced, not just the written ones, so that the map
        // holds what the table holds for them.
        next.links.removeIf(
            [&retested](QHash<qint64, qint64>::iterator link) { return retested.contains(link.value()); });
        const SqlStatement linked = linksOfTasksStatementOf(ids);
        each(linked.sql, linked.values,
             [&](const SqlRow &row) { next.links.insert(row.int64(0), row.int64(1)); });
    }
    TaskListHead head;
    QList<QVTask> series;
    qsizetype remaining = m_rows;
    qint64 counted = 0;
    bool more = true;
    QList<Walk::Parent> parents;
    // The rows are handed out anew in the old order of parents, since a changed total shifts what
    // is left for those after it.
    for (const Walk::Parent &parent : std::as_const(next.parents)) {
        if (!more)
            break;
        Walk::Parent now { .id = parent.id, .uuid = parent.uuid, .total = parent.total };
        const task_keys::HeadRead oneOffs = oneOffsOf(parent.id, remaining);
        std::optional<task_keys::HeadRows> rows = oneOffs.mend(each, parent.oneOffs, retested);
        if (rows) {
            now.oneOffs = std::move(*rows);
        } else {
            // Too few of its kept rows are left for the rows it must give now: read again.
            qint64 total = 0;
            oneOffs.read(
                each, &total, nullptr, [&now] { return now.total; }, &now.oneOffs);
        }
        // A head that holds every task of the parent holds as many as are counted.
        if (now.oneOffs.whole && now.oneOffs.tasks.size() != now.total)
            return std::nullopt;
        for (const QVTask &task : std::as_const(now.oneOffs.tasks)) {
            head.tasks.append(task);
            head.tasks.last().parentUuid = parent.uuid;
        }
        // Kept series are carried over unless retested. The retested ones that still belong are
        // read again below, under the parent they have now.
        for (const QVTask &task : parent.series) {
            if (!retested.contains(*task.internalId))
                now.series.append(task);
        }
        if (!retested.isEmpty())
            now.series.append(ObjectGetter<QVTask>::readIn(each, seriesStatementOf(parent.id, ids)));
        series.append(now.series);
        counted += now.total;
        if (now.total >= remaining) {
            remaining = 0;
            more = false;
        } else {
            remaining -= now.total;
        }
        parents.append(std::move(now));
    }
    // The parents after the last one kept were never sought.
    if (more && next.filled)
        return std::nullopt;
    // When an earlier parent has grown enough to fill the head, the later ones drop out. Their
    // counted tasks must go too, or a later mend would look up a parent that is not in the walk.
    // Their links may stay, as they only cause a task to be retested.
    if (parents.size() < next.parents.size()) {
        QSet<qint64> left;
        for (const Walk::Parent &parent : std::as_const(parents))
            left.insert(parent.id);
        next.counted.removeIf(
            [&left](QHash<qint64, qint64>::iterator task) { return !left.contains(task.value()); });
    }
    next.parents = std::move(parents);
    // The kept value is needed up to here: totals that shrank until a once filled head has room
    // again end in a whole read, so the flag changes only now.
    next.filled = !more;
    if (!more && counted == m_rows)
        ++counted;
    head.openOneOffs = head.tasks.size();
    head.openOneOffCount = counted;
    head.tasks.append(std::move(series));
    std::ranges::stable_sort(head.tasks, {}, [](const QVTask &task) { return *task.internalId; });
    *walk = std::move(next);
    return head;
}
