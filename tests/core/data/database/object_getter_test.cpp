#include "core/data/database/object_getter.h"
#include "core/data/database/object_select.h"
#include "core/data/mapper/row_errors.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/util/date_time_ext.h"
#include "database_fixture.h"

#include <algorithm>

using Qt::StringLiterals::operator""_s;
using testing_support::await;

namespace {

class ObjectGetterTest : public DatabaseTest
{
protected:
    void SetUp() override { openDatabase(); }

    // The same statement read straight from its columns and through row maps.
    std::pair<QList<QVEvent>, QList<QVEvent>> bothWays(const QString &sql)
    {
        const DbExecutor executor = source->executor();
        return { await(ObjectGetter<QVEvent>::read(executor, { sql, {} })),
                 ObjectGetter<QVEvent>::toObjects(await(executor.rawQuery({ sql, {} }))) };
    }
};

} // namespace

// A repeated column name gives its last column, a missing or NULL column reads as absent, a real
// number is cut to an integer, a value of the wrong kind fails the read, each alike on both paths.
TEST_F(ObjectGetterTest, ColumnsReadByNameMatchTheRowMaps)
{
    const struct
    {
        const char *sql;
        qint64 id;
        const char *object;
        qint64 date;
        bool synced;
    } cases[] = {
        { "SELECT 7 AS internal_id, 'a' AS object_uuid, 1 AS event_type, 86400 AS event_date, 1 AS is_synced",
          7, "a", 86400, true },
        { "SELECT 7 AS internal_id, 'a' AS object_uuid, 'b' AS object_uuid, 0 AS event_type, 0 AS event_date",
          7, "b", 0, false },
        { "SELECT NULL AS internal_id, 'c' AS object_uuid, 2 AS event_date, NULL AS is_synced", -1, "c", 2,
          false },
        { "SELECT 7.9 AS internal_id, 'd' AS object_uuid, 0 AS event_date", 7, "d", 0, false },
    };
    for (const auto &c : cases) {
        const auto [straight, mapped] = bothWays(QString::fromLatin1(c.sql));
        ASSERT_EQ(straight.size(), 1) << c.sql;
        ASSERT_EQ(mapped.size(), 1) << c.sql;
        for (const QVEvent &event : { straight.first(), mapped.first() }) {
            EXPECT_EQ(event.internalId.value_or(-1), c.id) << c.sql;
            EXPECT_EQ(event.objectUuid, QLatin1String(c.object)) << c.sql;
            EXPECT_EQ(event.isSynced, c.synced) << c.sql;
        }
        EXPECT_EQ(straight.first().date, mapped.first().date) << c.sql;
        EXPECT_EQ(straight.first().date, DateTimeExt::fromUtcTimestampToLocal(c.date)) << c.sql;
        EXPECT_EQ(straight.first().type, mapped.first().type) << c.sql;
    }
    for (const char *wrong :
         { "SELECT 'x' AS event_date", "SELECT 1 AS object_uuid", "SELECT x'00' AS object_uuid" })
        EXPECT_THROW(await(ObjectGetter<QVEvent>::read(source->executor(), { QLatin1String(wrong), {} })),
                     RowTypeException)
            << wrong;
}

// Tasks and projects are read straight from the statement's rows, past the row view: the same
// rules give the same tasks as the row maps.
TEST_F(ObjectGetterTest, TasksReadStraightFromTheStatementMatchTheRowMaps)
{
    const char *const cases[] = {
        ("SELECT 3 AS internal_id, 'a' AS uuid, 'Title' AS title, 0 AS state, 1 AS status, 60 AS "
         "creation_date, 120 AS changed_date, 86400 AS end_date, NULL AS start_date, 'p' AS parent, "
         "'memo' AS memo, 1 AS favorite, 'c1,c2' AS contexts"),
        // A repeated name gives its last column; a real number is cut; NULL and missing are absent.
        ("SELECT 3.7 AS internal_id, 'a' AS uuid, 'b' AS uuid, 'T' AS title, 2 AS state, NULL AS "
         "completion_date, 500 AS changed_date, NULL AS parent"),
        "SELECT 'x' AS uuid",
        // Empty text is text; NULL is absent; text beyond ASCII comes whole.
        ("SELECT 4 AS internal_id, '' AS uuid, 'Zoë ✓ 日本語 𝄞' AS title, '' AS memo, NULL AS parent, "
         "'ctx-é,c2' AS contexts"),
        "SELECT 5 AS internal_id, NULL AS uuid, NULL AS title, NULL AS memo, '' AS parent",
    };
    const DbExecutor executor = source->executor();
    for (const char *sql : cases) {
        const SqlStatement statement { QString::fromUtf8(sql), {} };
        const QList<QVTask> straight = await(ObjectGetter<QVTask>::read(executor, statement));
        const QList<QVTask> mapped = ObjectGetter<QVTask>::toObjects(await(executor.rawQuery(statement)));
        ASSERT_EQ(straight.size(), 1) << sql;
        ASSERT_EQ(mapped.size(), 1) << sql;
        const QVTask &a = straight.first();
        const QVTask &b = mapped.first();
        EXPECT_EQ(a.internalId, b.internalId) << sql;
        EXPECT_EQ(a.uuid, b.uuid) << sql;
        EXPECT_EQ(a.title, b.title) << sql;
        EXPECT_EQ(a.memo, b.memo) << sql;
        EXPECT_EQ(a.state, b.state) << sql;
        EXPECT_EQ(a.objectStatus, b.objectStatus) << sql;
        EXPECT_EQ(a.parentUuid, b.parentUuid) << sql;
        EXPECT_EQ(a.creationDate, b.creationDate) << sql;
        EXPECT_EQ(a.changedDate, b.changedDate) << sql;
        EXPECT_EQ(a.startDate, b.startDate) << sql;
        EXPECT_EQ(a.endDate, b.endDate) << sql;
        EXPECT_EQ(a.completionDate, b.completionDate) << sql;
        EXPECT_EQ(a.isFavorite, b.isFavorite) << sql;
        EXPECT_EQ(a.contextUuids, b.contextUuids) << sql;
    }
    EXPECT_EQ(await(ObjectGetter<QVTask>::read(executor, { QLatin1String(cases[1]), {} })).first().uuid,
              u"b");
    const QVTask texts =
        await(ObjectGetter<QVTask>::read(executor, { QString::fromUtf8(cases[3]), {} })).first();
    EXPECT_EQ(texts.title, QString::fromUtf8("Zoë ✓ 日本語 𝄞"));
    EXPECT_TRUE(texts.uuid.isEmpty());
    ASSERT_TRUE(texts.memo.has_value());
    EXPECT_TRUE(texts.memo->isEmpty());
    EXPECT_FALSE(texts.parentUuid.has_value());
    EXPECT_EQ(texts.contextUuids, QStringList({ QString::fromUtf8("ctx-é"), QStringLiteral("c2") }));
    const QVTask nulls = await(ObjectGetter<QVTask>::read(executor, { QLatin1String(cases[4]), {} })).first();
    EXPECT_TRUE(nulls.title.isEmpty());
    EXPECT_FALSE(nulls.memo.has_value());
    ASSERT_TRUE(nulls.parentUuid.has_value());
    EXPECT_TRUE(nulls.parentUuid->isEmpty());

    // Parents repeat over the rows of a read, in runs and apart.
    const QList<std::optional<QString>> parents = { u"a"_s, u"a"_s, u"b"_s, u"a"_s, std::nullopt,
                                                    u""_s,  u"b"_s, u"ä"_s, u"a"_s, u"ä"_s };
    QStringList arms;
    for (qsizetype i = 0; i < parents.size(); ++i)
        arms.append(QStringLiteral("SELECT %1 AS internal_id, %2 AS parent")
                        .arg(i)
                        .arg(parents.at(i) ? u"'"_s + *parents.at(i) + u"'"_s : u"NULL"_s));
    const QList<QVTask> read =
        await(ObjectGetter<QVTask>::read(executor, { arms.join(QStringLiteral(" UNION ALL ")), {} }));
    ASSERT_EQ(read.size(), parents.size());
    for (qsizetype i = 0; i < parents.size(); ++i)
        EXPECT_EQ(read.at(i).parentUuid, parents.at(i)) << i;
    for (const char *wrong : { "SELECT 'x' AS end_date", "SELECT 1 AS title", "SELECT x'00' AS uuid",
                               "SELECT 'a' AS uuid, 'now' AS creation_date" })
        EXPECT_THROW(await(ObjectGetter<QVTask>::read(executor, { QLatin1String(wrong), {} })),
                     RowTypeException)
            << wrong;
}

// The typed read takes the contexts apart from the rows: by the ids of a small read, from the whole
// link table for a large one. Both give each object's contexts in the order they were linked, as
// the row maps do, once per object however often a join repeats its row, and without the links of
// a context that is gone.
TEST_F(ObjectGetterTest, TypedReadsGiveTheContextsOfTheRowMaps)
{
    QList<qint64> tasks;
    for (int i = 0; i < 12; ++i)
        tasks.append(insertObject(QStringLiteral("Task"), QStringLiteral("t%1").arg(i)));
    const qint64 gone = insertObject(QStringLiteral("Context"), QStringLiteral("gone"));
    // Tasks with the same contexts in the same order, or in another.
    const QList<QList<qint64>> links = { { 19, 3, 20 }, { 5 },          {},
                                         { 20, 19 },    { 7, gone, 2 }, { 5 },
                                         { 3, 19, 20 }, { 19, 3, 20 },  { 7, 2 },
                                         { 3 },         { 5 },          { 3 } };
    for (qsizetype i = 0; i < links.size(); ++i) {
        for (qint64 context : links.at(i))
            insert(QStringLiteral("Contexts_Tasks"),
                   { { QStringLiteral("context_id"), context }, { QStringLiteral("task_id"), tasks.at(i) } });
    }
    exec(QStringLiteral("DELETE FROM Context WHERE internal_id = ?"), { gone });

    ObjectSelect select;
    select.initGetter(tableOf(3), QStringLiteral("Project"));
    // One task (a seek by id), every task (the whole link table), each of them twice.
    const SqlStatement one = select.sqlQuery(QStringLiteral("\"Task\".\"uuid\" = 't0'"));
    const SqlStatement all = select.sqlQuery();
    const SqlStatement statements[] = {
        one,
        all,
        { one.sql + QStringLiteral(" UNION ALL ") + one.sql, {} },
        { all.sql + QStringLiteral(" UNION ALL ") + all.sql, {} },
    };
    for (const SqlStatement &statement : statements) {
        const QList<QVTask> typed = await(ObjectGetter<QVTask>::read(source->executor(), statement));
        const QList<QVTask> mapped =
            ObjectGetter<QVTask>::toObjects(await(source->executor().rawQuery(statement)));
        ASSERT_EQ(typed.size(), mapped.size()) << statement.sql.toStdString();
        ASSERT_FALSE(typed.isEmpty());
        for (qsizetype i = 0; i < typed.size(); ++i)
            EXPECT_EQ(typed.at(i).contextUuids, mapped.at(i).contextUuids) << typed.at(i).uuid.toStdString();
    }
    const QList<QVTask> first = await(ObjectGetter<QVTask>::read(source->executor(), one));
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.first().contextUuids.size(), 3);
}

// A read ordered by id gives ascending ids whatever order the statement has, copies of a row
// included.
TEST_F(ObjectGetterTest, ReadsOrderedByIdFollowTheIds)
{
    for (int i = 0; i < 6; ++i)
        insertObject(QStringLiteral("Task"), QStringLiteral("t%1").arg(i));
    ObjectSelect select;
    select.initGetter(tableOf(3), QStringLiteral("Project"));
    const SqlStatement all = select.sqlQuery();
    // The even rows, then every row.
    const SqlStatement statement {
        QStringLiteral("SELECT * FROM (%1) WHERE internal_id % 2 = 0 UNION ALL SELECT * FROM (%1)")
            .arg(all.sql),
        {}
    };
    const QList<QVTask> asRead = await(ObjectGetter<QVTask>::read(source->executor(), statement));
    const QList<QVTask> byId =
        await(ObjectGetter<QVTask>::read(source->executor(), statement, ObjectOrder::byId));
    ASSERT_EQ(byId.size(), asRead.size());
    ASSERT_GT(asRead.size(), 6);
    auto byIds = [](const QVTask &a, const QVTask &b) { return *a.internalId < *b.internalId; };
    EXPECT_FALSE(std::is_sorted(asRead.cbegin(), asRead.cend(), byIds));
    QMap<qint64, int> expected;
    for (const QVTask &task : asRead)
        ++expected[*task.internalId];
    QMap<qint64, int> found;
    for (const QVTask &task : byId)
        ++found[*task.internalId];
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(std::is_sorted(byId.cbegin(), byId.cend(), byIds));
}
