#include "core/data/database/object_getter.h"
#include "core/data/database/object_select.h"
#include "core/data/mapper/row_codes.h"
#include "core/data/mapper/row_errors.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/util/date_time_ext.h"
#include "database_fixture.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <algorithm>
#include <ctime>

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

// The C library's zone while it lives; the one before comes back after.
class ZoneForTest
{
public:
    explicit ZoneForTest(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneForTest()
    {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }
    ZoneForTest(const ZoneForTest &) = delete;
    ZoneForTest &operator=(const ZoneForTest &) = delete;

private:
    bool m_had;
    QByteArray m_before;
};

QString describedText(const std::optional<QString> &text)
{
    if (!text)
        return u"absent"_s;
    return text->isNull() ? u"null"_s : u'"' + *text + u'"';
}

// A date as its moment, its kind of time, its offset and whether it is in summer time.
QString describedDate(const std::optional<QDateTime> &date)
{
    if (!date)
        return u"absent"_s;
    return QStringLiteral("%1 %2 spec %3 offset %4%5")
        .arg(date->toMSecsSinceEpoch())
        .arg(date->toString(Qt::ISODateWithMs))
        .arg(int(date->timeSpec()))
        .arg(date->offsetFromUtc())
        .arg(date->isDaylightTime() ? u" summer"_s : QString());
}

// Every field of a task, one a line.
std::string fieldsOf(const QVTask &task)
{
    return QStringList {
        task.internalId ? QString::number(*task.internalId) : u"no id"_s,
        describedText(task.uuid),
        describedDate(task.changedDate),
        QString::number(task.isSynced),
        task.syncFields.values().join(u'|'),
        describedText(task.title),
        describedText(task.memo),
        QString::number(enumCode(task.state)),
        describedText(task.parentUuid),
        describedDate(task.creationDate),
        QString::number(task.isFavorite),
        QString::number(enumCode(task.shareType)),
        describedDate(task.startDate),
        describedDate(task.endDate),
        describedDate(task.completionDate),
        QString::number(task.contextUuids.size()) + u' ' + task.contextUuids.join(u'|'),
        QString::number(enumCode(task.objectStatus)),
        describedDate(task.originalStartDate),
        describedDate(task.originalEndDate),
        QString::number(task.imageId),
        describedText(repetitionToString(task.repetition)),
    }
        .join(u'\n')
        .toStdString();
}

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

// A long read copies its rows as the statement steps and makes the tasks in parts on other
// threads. Over rows that span several parts, each task equals the one the row maps make, field by
// field, in zones with summer time: creation and change moments next to the changes of the clock,
// wall-clock dates in the hour that is skipped and the hour that comes twice, NULL and empty text,
// text beyond ASCII, parents in runs and apart, ids near the largest, completed tasks without a
// completion date. The first failing row gives the failure, in whichever part it stands.
TEST_F(ObjectGetterTest, TasksMadeInPartsEqualTheRowMapsFieldByField)
{
    constexpr int rows = 1300;
    const qint64 projects[] = { insertObject(u"Project"_s, u"p1"_s, { { u"title"_s, u"Zoë"_s } }),
                                insertObject(u"Project"_s, u"p2"_s), insertObject(u"Project"_s, u""_s) };
    const qint64 contexts[] = { insertObject(u"Context"_s, u"c1"_s), insertObject(u"Context"_s, u"ctx-é"_s) };
    const auto utc = [](int year, int month, int day, int hour, int minute, int second) {
        return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC).toSecsSinceEpoch();
    };
    // The moments the clocks change in Berlin and Auckland, a second and half an hour around each,
    // and the same days' wall-clock hours (a wall-clock date is stored as its UTC reading).
    QJsonArray seconds = { qint64(0), qint64(-946771200), qint64(4102444800), qint64(1) };
    for (const qint64 change : { utc(2026, 3, 29, 1, 0, 0), utc(2026, 10, 25, 1, 0, 0),
                                 utc(2026, 4, 4, 14, 0, 0), utc(2026, 9, 26, 14, 0, 0) }) {
        for (const qint64 step : { -1800, -1, 0, 1, 1800 })
            seconds.append(change + step);
    }
    for (const QDate day :
         { QDate(2026, 3, 29), QDate(2026, 10, 25), QDate(2026, 4, 5), QDate(2026, 9, 27) }) {
        for (const QTime time :
             { QTime(1, 59, 59), QTime(2, 0), QTime(2, 30), QTime(2, 59, 59), QTime(3, 0) })
            seconds.append(QDateTime(day, time, Qt::UTC).toSecsSinceEpoch());
    }
    const QString times = QString::fromUtf8(QJsonDocument(seconds).toJson(QJsonDocument::Compact));
    const QString daily = *repetitionToString(Repetition(RepetitionType::daily));
    const QString weekly = *repetitionToString(Repetition(RepetitionType::weekly));
    // The last rows take ids near the largest (none can be given after them).
    exec(QStringLiteral(
             "INSERT INTO Task (internal_id, uuid, title, memo, state, type, start_date, end_date, "
             "changed_date, creation_date, completion_date, parent_id, is_synced, sync_fields, favorite, "
             "image_id, repetition, status) "
             "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1), "
             "t(i, at) AS (SELECT i, json_extract(?1, printf('$[%d]', i % json_array_length(?1))) FROM n) "
             "SELECT CASE WHEN i >= %1 - 8 THEN 9223372036854775807 - (%1 - 1 - i) END, 'u' || i, "
             "CASE i % 5 WHEN 0 THEN '' WHEN 1 THEN 'Zoë ✓ 日本語 𝄞 ' || i WHEN 2 THEN 'a''b\"c\\' "
             "ELSE 'Task ' || i END, "
             "CASE i % 3 WHEN 0 THEN NULL WHEN 1 THEN '' ELSE 'mémo' END, "
             "CASE i % 4 WHEN 1 THEN ?2 WHEN 3 THEN ?3 ELSE 0 END, i % 2, "
             "CASE WHEN i % 7 = 0 THEN NULL ELSE at END, CASE WHEN i % 6 = 0 THEN NULL ELSE at + 3600 END, "
             "at, at - 1, CASE WHEN i % 8 = 1 THEN NULL ELSE at + 60 END, "
             "CASE WHEN i % 50 < 30 THEN ?4 WHEN i % 50 < 31 THEN ?5 WHEN i % 50 < 40 THEN ?6 "
             "WHEN i % 50 < 41 THEN 999999 ELSE ?4 END, "
             "i % 2, CASE i % 4 WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN 'title' ELSE 'title,end_date' "
             "END, "
             "i % 3 = 0, CASE WHEN i % 11 = 0 THEN 9223372036854775807 ELSE i % 7 END, "
             "CASE i % 13 WHEN 0 THEN ?7 WHEN 1 THEN ?8 END, i % 3 FROM t")
             .arg(rows),
         { times, qint64(row_codes::encode(QVObjectState::completed)),
           qint64(row_codes::encode(QVObjectState::archived)), projects[0], projects[1], projects[2], daily,
           weekly });
    exec(u"INSERT INTO Contexts_Tasks (context_id, task_id) SELECT CASE WHEN internal_id % 2 = 0 THEN ?1 "
         "ELSE ?2 END, internal_id FROM Task WHERE internal_id % 3 <> 0"_s,
         { contexts[0], contexts[1] });
    exec(u"INSERT INTO Contexts_Tasks (context_id, task_id) SELECT ?, internal_id FROM Task "
         "WHERE internal_id % 5 = 0"_s,
         { contexts[0] });

    ObjectSelect select;
    select.initGetter(tableOf(3), u"Project"_s);
    const SqlStatement all = select.sqlQuery();
    const DbExecutor executor = source->executor();
    for (const char *zone : { "Europe/Berlin", "Pacific/Auckland" }) {
        const ZoneForTest inZone(zone);
        const QList<QVTask> mapped = ObjectGetter<QVTask>::toObjects(await(executor.rawQuery(all)));
        // The contexts read apart from the rows, and with the rows (as a statement of its own).
        const QList<QVTask> apart = await(ObjectGetter<QVTask>::read(executor, all));
        const QList<QVTask> withRows = await(executor.readTogether<QList<QVTask>>(
            [statement = SqlStatement { u"SELECT * FROM ("_s + all.sql + u")"_s, all.values }](
                const SqlWorker::EachRow &each) { return ObjectGetter<QVTask>::readIn(each, statement); }));
        ASSERT_EQ(mapped.size(), rows);
        ASSERT_EQ(apart.size(), rows);
        ASSERT_EQ(withRows.size(), rows);
        EXPECT_GT(std::count_if(mapped.cbegin(), mapped.cend(),
                                [](const QVTask &task) { return task.creationDate.isDaylightTime(); }),
                  0);
        for (qsizetype i = 0; i < rows; ++i) {
            const std::string expected = fieldsOf(mapped.at(i));
            ASSERT_EQ(fieldsOf(apart.at(i)), expected) << zone << " row " << i;
            ASSERT_EQ(fieldsOf(withRows.at(i)), expected) << zone << " row " << i;
        }
    }

    // Rows that fail, in the first part and later ones: the first in row order is the one told.
    const struct
    {
        int titleAt;
        int endAt;
        const char *told;
    } failures[] = { { 1200, 900, "end_date" }, { 100, 1100, "title" }, { 1290, -1, "title" } };
    for (const auto &f : failures) {
        const SqlStatement statement { QStringLiteral(
                                           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
                                           "FROM n WHERE i < %1 - 1) SELECT i AS internal_id, 'u' || i "
                                           "AS uuid, CASE WHEN i = %2 THEN 1 ELSE 't' END AS title, "
                                           "CASE WHEN i = %3 THEN 'x' ELSE i END AS end_date FROM n")
                                           .arg(rows)
                                           .arg(f.titleAt)
                                           .arg(f.endAt),
                                       {} };
        try {
            await(executor.readTogether<QList<QVTask>>([&statement](const SqlWorker::EachRow &each) {
                return ObjectGetter<QVTask>::readIn(each, statement);
            }));
            ADD_FAILURE() << f.told;
        } catch (const RowTypeException &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(f.told))) << e.what();
        }
    }
}
