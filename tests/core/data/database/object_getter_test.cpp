#include "core/data/database/object_getter.h"
#include "core/data/mapper/row_errors.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/util/date_time_ext.h"
#include "database_fixture.h"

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
