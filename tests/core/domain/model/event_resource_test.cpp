#include "core/domain/model/object_info.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_reminder.h"
#include "core/domain/model/qv_resource.h"

#include <gtest/gtest.h>

TEST(EventHash, Md5OfUuidAndWallClockSeconds)
{
    QVEvent event;
    event.objectUuid = QStringLiteral("task-1");
    event.date = QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::LocalTime);
    // "task-1_1709596800": 2024-03-05 00:00 read as UTC, whatever the local time zone is.
    EXPECT_EQ(event.eventHash(), QStringLiteral("510f9aaa518439a637a4b9ece575dcf6"));

    QVEvent other = event;
    other.type = QVEventType::skipped;
    EXPECT_EQ(other.eventHash(), event.eventHash());
    other.date = event.date.addDays(1);
    EXPECT_NE(other.eventHash(), event.eventHash());
}

TEST(Reminder, ValueEqualityIgnoresRowId)
{
    QVReminder a;
    a.internalId = 1;
    a.objectId = 10;
    a.dateType = QVDateType::start;
    a.offset = 15;
    QVReminder b = a;
    b.internalId = 2;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    struct Change
    {
        const char *what;
        std::function<void(QVReminder &)> apply;
    };
    for (const Change &change : std::vector<Change> {
             { "type", [](QVReminder &r) { r.type = QVReminderType::custom; } },
             { "object", [](QVReminder &r) { r.objectId = 11; } },
             { "kind", [](QVReminder &r) { r.ownerObjectType = QVObjectType::project; } },
             { "date type absent", [](QVReminder &r) { r.dateType.reset(); } },
             { "offset", [](QVReminder &r) { r.offset = 0; } },
             { "moment", [](QVReminder &r) { r.dateTime = QDateTime(QDate(2024, 1, 1), QTime(9, 0)); } } }) {
        SCOPED_TRACE(change.what);
        QVReminder c = a;
        change.apply(c);
        EXPECT_NE(a, c);
    }
}

TEST(FileResource, MetaDataGetters)
{
    const QDateTime created(QDate(2024, 1, 1), QTime(9, 0));
    const QVFileResource file(QVResource(
        QVResourceType::pdf, created,
        QStringLiteral(R"({"fileName":"Report.pdf","originalFileName":"ab12.pdf","fileSize":123456})"),
        std::nullopt));
    EXPECT_EQ(file.fileName(), QStringLiteral("Report.pdf"));
    EXPECT_EQ(file.originalFileName(), QStringLiteral("ab12.pdf"));
    EXPECT_EQ(file.fileSize(), 123456);

    for (const char *metaData : { "not json", "[]", R"({"fileName":1,"originalFileName":"a","fileSize":"3"})",
                                  R"({"originalFileName":"a","fileSize":1.5})" }) {
        SCOPED_TRACE(metaData);
        const QVFileResource broken(
            QVResource(QVResourceType::file, created, QString::fromLatin1(metaData), {}));
        EXPECT_THROW(broken.fileName(), ResourceMetaDataException);
        EXPECT_THROW(broken.fileSize(), ResourceMetaDataException);
    }
}

TEST(ObjectInfo, HasMemoOnlyForNonEmptyMemo)
{
    EXPECT_FALSE(ObjectInfo(QStringLiteral("u"), QStringLiteral("t")).hasMemo);
    EXPECT_FALSE(ObjectInfo(QStringLiteral("u"), QStringLiteral("t"), QString()).hasMemo);
    EXPECT_TRUE(ObjectInfo(QStringLiteral("u"), QStringLiteral("t"), QStringLiteral("m")).hasMemo);
}
