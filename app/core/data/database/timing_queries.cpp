/*
 * Builds and runs the statements that read timings with their parents, mark an object's timings
 * deleted, and read the objects timings belong to. Some reads return variant maps; the light ones
 * turn each row into a span or object by column position, so a select and its row function must
 * change together. Parent types are stored codes throughout: 0 folder, 1 context, 2 project, 3
 * task. Parents are matched by type and internal id together, since an id is unique only within
 * its own table.
 */
#include "core/data/database/timing_queries.h"

#include "core/data/database/object_kind.h"
#include "core/data/database/object_queries.h"
#include "core/data/database/query_support.h"
#include "core/data/mapper/row_codes.h"
#include "core/domain/model/repetition.h"
#include "core/domain/model/timed_object.h"
#include "core/domain/model/timing_span.h"
#include "core/domain/util/date_time_ext.h"

using query_support::listArgument;

namespace {

// A row of id, parent type, parent uuid, start, stop and uuid (the uuid only of a running timing).
TimingSpan spanOf(const SqlRow &row)
{
    TimingSpan span;
    span.internalId = row.int64(0);
    span.parentType = enumFromCode<QVObjectType>(row.int64(1));
    span.parentUuid = row.text(2);
    span.start = row.int64(3);
    // A NULL stop means the timing is still running: stop stays unset and the uuid is read
    // instead. For a finished timing the selects give NULL in column 5, which is not read.
    if (!row.isNull(4))
        span.stop = row.int64(4);
    else
        span.uuid = row.text(5);
    return span;
}

} // namespace

TimingsQuery::TimingsQuery(int parentType, qint64 parentId, QList<int> states, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_parentType(parentType)
    , m_parentId(parentId)
    , m_states(std::move(states))
{
    // A type code without a table gives a null pointer here, and the getter is then set up with an
    // empty parent table name.
    const ObjectTable *parent = ObjectTable::forCode(parentType);
    m_getter.initGetter(objectTableOf(QVObjectType::timing), parent ? parent->tableName : QString());
}

QCoro::Task<QList<QVariantMap>> TimingsQuery::get()
{
    co_return co_await executor.rawQuery(
        m_getter.sqlQuery(QStringLiteral("\"Timing\".\"parent_type\" = ? AND \"Timing\".\"parent_id\" = ? "
                                         "AND \"Timing\".\"state\" IN (?)"),
                          { m_parentType, m_parentId, listArgument(m_states) }));
}

// Both days are widened to whole days and turned into epoch seconds once, so the time of day
// passed in has no effect, and the map read and the span read compare against the same two
// numbers.
TimingsForPeriodQuery::TimingsForPeriodQuery(QDateTime firstDay, QDateTime lastDay, QList<int> states,
                                             DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_start(DateTimeExt::secondsSinceEpoch(DateTimeExt::startOfDay(firstDay)))
    , m_end(DateTimeExt::secondsSinceEpoch(DateTimeExt::endOfDayDt(lastDay)))
    , m_states(std::move(states))
{ }

QCoro::Task<QList<QVariantMap>> TimingsForPeriodQuery::get()
{
    co_return co_await executor.rawQuery(statement());
}

// For a period of one day, a timing that starts at 23:50 that day and stops after midnight is
// included, while one that started at 23:50 the day before is not, even if it runs into the
// period.
SqlStatement TimingsForPeriodQuery::statement() const
{
    // Only the start decides whether a timing belongs to the period.
    return TimingQuery::parentUnion(
        QStringLiteral("(\"Timing\".\"start_date\" >= ? AND \"Timing\".\"start_date\" <= ?) AND "
                       "\"Timing\".\"state\" IN (?)"),
        { m_start, m_end, listArgument(m_states) });
}

QCoro::Task<QList<TimingSpan>> TimingsForPeriodQuery::spans()
{
    // The condition repeats that of statement(), so a change to one must be made to the other or
    // the two forms will return different timings. The columns stand in the order spanOf reads
    // them.
    const SqlStatement inner = SqlGenerator::instance().select(
        QStringLiteral("Timing"),
        { QStringLiteral("\"Timing\".\"internal_id\""), QStringLiteral("\"Timing\".\"parent_type\""),
          TimingQuery::parentUuidColumn() + QStringLiteral(" AS \"parent\""),
          QStringLiteral("\"Timing\".\"start_date\""), QStringLiteral("\"Timing\".\"stop_date\""),
          QStringLiteral(
              "CASE WHEN \"Timing\".\"stop_date\" IS NULL THEN \"Timing\".\"uuid\" END AS \"running\"") },
        { .where = QStringLiteral("(\"Timing\".\"start_date\" >= ? AND \"Timing\".\"start_date\" <= ?) AND "
                                  "\"Timing\".\"state\" IN (?)"),
          .whereArgs = { m_start, m_end, listArgument(m_states) } });
    // The outer select drops the timings whose parent uuid came out NULL, that is, those without
    // an existing parent. It adds no placeholders, so the inner values are passed on unchanged.
    co_return co_await executor.readRows<TimingSpan>(
        SqlStatement { QStringLiteral("SELECT * FROM (") + inner.sql +
                           QStringLiteral(") AS \"result\" WHERE \"result\".\"parent\" IS NOT NULL ORDER BY "
                                          "\"result\".\"internal_id\""),
                       inner.values },
        spanOf);
}

DeleteTimingQuery::DeleteTimingQuery(int parentType, qint64 parentId, DbExecutor executor, ServerClock clock)
    : BaseQuery(std::move(executor))
    , m_parentType(parentType)
    , m_parentId(parentId)
    , m_clock(std::move(clock))
{ }

QCoro::Task<> DeleteTimingQuery::remove()
{
    // Everything needed is copied into the coroutine's own frame before the first suspension, so
    // nothing of the query object is touched after it and the object may be gone when the clock
    // answers.
    const DbExecutor database = executor;
    const ServerClock clock = m_clock;
    const int parentType = m_parentType;
    const qint64 parentId = m_parentId;
    const QDateTime now = co_await clock.now();
    // State 1 is deleted. The condition does not test the present state, so timings deleted
    // earlier receive the new change date too.
    co_await database.rawUpdate(SqlGenerator::instance().update(
        QStringLiteral("Timing"),
        { { QStringLiteral("state"), 1 },
          { QStringLiteral("changed_date"), DateTimeExt::secondsSinceEpoch(now) },
          { QStringLiteral("is_synced"), false } },
        QStringLiteral("\"Timing\".\"parent_type\" = ? AND \"Timing\".\"parent_id\" = ?"),
        { parentType, parentId }));
}

SubtreeTimingsQuery::SubtreeTimingsQuery(int rootType, QString rootUuid, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_rootType(rootType)
    , m_rootUuid(std::move(rootUuid))
{ }

// Each set is seeded only if the root has its type, then grows from the sets before it. With a
// folder root (0), sub-folders lead to projects and these to tasks. With a context root (1), `? <>
// 1` is false, which shuts off the step from projects to tasks, so tasks come only through
// Contexts_Tasks. The root's own state is not tested, but a descendant with state 1 is skipped,
// and nothing is reached through it. As UNION leaves each id once per set, the UNION ALL in
// "nodes" yields no duplicates.
QCoro::Task<QList<TimingSpan>> SubtreeTimingsQuery::spans()
{
    // UNION (not UNION ALL) in the recursive parts drops rows already seen, which ends loops. The
    // CROSS JOINs keep SQLite's join order: from the few visited objects into their index entries,
    // never through every timing or every context link. A running timing's uuid is looked up in
    // its row; the other columns come from timing_span_index alone.
    static const QString sql = QStringLiteral(
        "WITH RECURSIVE "
        "\"folders\"(\"id\") AS ("
        "SELECT \"internal_id\" FROM \"Folder\" WHERE ? = 0 AND \"uuid\" = ? "
        "UNION SELECT \"Folder\".\"internal_id\" FROM \"folders\" "
        "JOIN \"Folder\" ON \"Folder\".\"parent_id\" = \"folders\".\"id\" AND \"Folder\".\"state\" <> 1), "
        "\"contexts\"(\"id\") AS ("
        "SELECT \"internal_id\" FROM \"Context\" WHERE ? = 1 AND \"uuid\" = ? "
        "UNION SELECT \"Context\".\"internal_id\" FROM \"contexts\" "
        "JOIN \"Context\" ON \"Context\".\"parent_id\" = \"contexts\".\"id\" AND \"Context\".\"state\" <> "
        "1), "
        "\"projects\"(\"id\") AS ("
        "SELECT \"internal_id\" FROM \"Project\" WHERE ? = 2 AND \"uuid\" = ? "
        "UNION SELECT \"Project\".\"internal_id\" FROM \"folders\" "
        "JOIN \"Project\" ON \"Project\".\"parent_id\" = \"folders\".\"id\" AND \"Project\".\"state\" <> 1 "
        "UNION SELECT \"Project\".\"internal_id\" FROM \"contexts\" "
        "CROSS JOIN \"Contexts_Projects\" ON \"Contexts_Projects\".\"context_id\" = \"contexts\".\"id\" "
        "JOIN \"Project\" ON \"Project\".\"internal_id\" = \"Contexts_Projects\".\"project_id\" "
        "AND \"Project\".\"state\" <> 1), "
        "\"tasks\"(\"id\") AS ("
        "SELECT \"internal_id\" FROM \"Task\" WHERE ? = 3 AND \"uuid\" = ? "
        "UNION SELECT \"Task\".\"internal_id\" FROM \"projects\" "
        "JOIN \"Task\" ON \"Task\".\"parent_id\" = \"projects\".\"id\" AND \"Task\".\"state\" <> 1 "
        "WHERE ? <> 1 "
        "UNION SELECT \"Task\".\"internal_id\" FROM \"contexts\" "
        "CROSS JOIN \"Contexts_Tasks\" ON \"Contexts_Tasks\".\"context_id\" = \"contexts\".\"id\" "
        "JOIN \"Task\" ON \"Task\".\"internal_id\" = \"Contexts_Tasks\".\"task_id\" AND \"Task\".\"state\" "
        "<> 1), "
        "\"nodes\"(\"type\", \"id\", \"uuid\") AS ("
        "SELECT 0, \"Folder\".\"internal_id\", \"Folder\".\"uuid\" FROM \"folders\" "
        "JOIN \"Folder\" ON \"Folder\".\"internal_id\" = \"folders\".\"id\" "
        "UNION ALL SELECT 1, \"Context\".\"internal_id\", \"Context\".\"uuid\" FROM \"contexts\" "
        "JOIN \"Context\" ON \"Context\".\"internal_id\" = \"contexts\".\"id\" "
        "UNION ALL SELECT 2, \"Project\".\"internal_id\", \"Project\".\"uuid\" FROM \"projects\" "
        "JOIN \"Project\" ON \"Project\".\"internal_id\" = \"projects\".\"id\" "
        "UNION ALL SELECT 3, \"Task\".\"internal_id\", \"Task\".\"uuid\" FROM \"tasks\" "
        "JOIN \"Task\" ON \"Task\".\"internal_id\" = \"tasks\".\"id\") "
        "SELECT \"Timing\".\"internal_id\", \"nodes\".\"type\", \"nodes\".\"uuid\", "
        "\"Timing\".\"start_date\", "
        "\"Timing\".\"stop_date\", CASE WHEN \"Timing\".\"stop_date\" IS NULL THEN (SELECT "
        "\"running\".\"uuid\" "
        "FROM \"Timing\" AS \"running\" WHERE \"running\".\"internal_id\" = \"Timing\".\"internal_id\") END "
        "FROM \"nodes\" CROSS JOIN \"Timing\" ON \"Timing\".\"parent_type\" = \"nodes\".\"type\" "
        "AND \"Timing\".\"parent_id\" = \"nodes\".\"id\" AND \"Timing\".\"state\" = 0");
    const int type = m_rootType;
    const QString uuid = m_rootUuid;
    // The values follow the placeholders: a type and uuid pair for the seeds of folders, contexts,
    // projects and tasks, then the type once more for the `? <> 1` test.
    co_return co_await executor.readRows<TimingSpan>(
        SqlStatement { sql, { type, uuid, type, uuid, type, uuid, type, uuid, type } }, spanOf);
}

RunningTimingsQuery::RunningTimingsQuery(DbExecutor executor)
    : BaseQuery(std::move(executor))
{ }

QCoro::Task<QList<QVariantMap>> RunningTimingsQuery::get()
{
    co_return co_await executor.rawQuery(
        TimingQuery::parentUnion(QStringLiteral("\"Timing\".\"stop_date\" IS NULL"), {}));
}

TimedObjectsQuery::TimedObjectsQuery(QStringList uuids, QList<int> states, DbExecutor executor)
    : BaseQuery(std::move(executor))
    , m_uuids(std::move(uuids))
    , m_states(std::move(states))
{ }

namespace {

// One kind's part of the read: type code, uuid, title, state, parent uuid, contexts, repetition
// and icon, for the wanted uuids.
QString timedObjectsPart(int code, const char *table, const char *parentTable, bool withContexts,
                         bool withRepetition, bool withIcon)
{
    const QString name = QLatin1String(table);
    const QString quoted = SqlGenerator::quoted(name);
    // For "Task" the pattern gives the table Contexts_Tasks and the column Task_id, which finds
    // task_id because SQLite ignores case in identifiers, quoted ones included. The inner select
    // puts the links in id order before their uuids are joined with commas; an object without
    // contexts gets NULL.
    const QString contexts = withContexts
        ? QStringLiteral(
              "(SELECT GROUP_CONCAT(\"uuid\") FROM (SELECT \"ctx\".\"uuid\" AS \"uuid\" FROM "
              "\"Contexts_%1s\" AS \"links\" JOIN \"Context\" AS \"ctx\" ON \"links\".\"context_id\" "
              "= \"ctx\".\"internal_id\" WHERE \"links\".\"%1_id\" = %2.\"internal_id\" ORDER BY "
              "\"links\".\"id\"))")
              .arg(name, quoted)
        : QStringLiteral("NULL");
    // All parts must have the same eight columns for UNION ALL, so a kind read without contexts or
    // repetition gives NULL there, and one without icon gives 0. The CROSS JOIN makes SQLite start
    // from the wanted uuids and look each one up, instead of walking the whole table. The LEFT
    // JOIN keeps objects that have no parent. The alias is needed because folders and contexts are
    // their own parent table.
    return QStringLiteral(
               "SELECT %1, %2.\"uuid\", %2.\"title\", %2.\"state\", \"parent_table\".\"uuid\", %3, %4, "
               "%5 FROM \"wanted\" CROSS JOIN %2 ON %2.\"uuid\" = \"wanted\".\"value\" LEFT JOIN %6 AS "
               "\"parent_table\" ON \"parent_table\".\"internal_id\" = %2.\"parent_id\" WHERE %2.\"state\" "
               "IN (SELECT \"value\" FROM json_each(?))")
        .arg(QString::number(code), quoted, contexts,
             withRepetition ? quoted + QStringLiteral(".\"repetition\"") : QStringLiteral("NULL"),
             withIcon ? quoted + QStringLiteral(".\"icon_id\"") : QStringLiteral("0"),
             SqlGenerator::quoted(QLatin1String(parentTable)));
}

// Binds a list of any length as one text value: the states 0 and 2 become `[0,2]`. An empty list
// becomes `[]`, from which json_each gives no rows, so nothing matches.
QString jsonArray(const QVariantList &values)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromVariantList(values)).toJson(QJsonDocument::Compact));
}

} // namespace

QCoro::Task<QList<TimedObject>> TimedObjectsQuery::get()
{
    // The text does not depend on the number of uuids or states, so it is built once and reused.
    // DISTINCT makes a uuid passed twice yield its object once, and MATERIALIZED has the JSON
    // array parsed once for the four parts that use it.
    static const QString sql =
        QStringLiteral(
            "WITH \"wanted\"(\"value\") AS MATERIALIZED (SELECT DISTINCT \"value\" FROM json_each(?)) ") +
        timedObjectsPart(3, "Task", "Project", true, true, false) + QStringLiteral(" UNION ALL ") +
        timedObjectsPart(2, "Project", "Folder", true, false, true) + QStringLiteral(" UNION ALL ") +
        timedObjectsPart(0, "Folder", "Folder", false, false, false) + QStringLiteral(" UNION ALL ") +
        timedObjectsPart(1, "Context", "Context", false, false, false);
    QVariantList uuids;
    uuids.reserve(m_uuids.size());
    for (const QString &uuid : m_uuids)
        uuids.append(uuid);
    QVariantList states;
    for (int state : m_states)
        states.append(state);
    const QString stateSet = jsonArray(states);
    // The uuids fill the placeholder of "wanted", which comes first; each of the four parts then
    // has its own placeholder for the states.
    co_return co_await executor.readRows<TimedObject>(
        SqlStatement { sql, { jsonArray(uuids), stateSet, stateSet, stateSet, stateSet } },
        [](const SqlRow &row) {
            TimedObject object;
            object.type = enumFromCode<QVObjectType>(row.int64(0));
            object.uuid = row.text(1);
            object.title = row.text(2);
            object.state = enumFromCode<QVObjectState>(row.int64(3));
            if (!row.isNull(4))
                object.parentUuid = row.text(4);
            if (!row.isNull(5))
                object.contextUuids = row_codes::splitContexts(row.text(5));
            // Only a text that parses as a repetition makes the object recurring; NULL or an
            // unreadable text leaves the flag at its default or false.
            if (!row.isNull(6))
                object.isRecurring = repetitionFromString(row.text(6)).has_value();
            // Needs no null test for the kinds read without an icon, as their part selects a
            // literal 0.
            object.iconId = row.int64(7);
            return object;
        });
}
