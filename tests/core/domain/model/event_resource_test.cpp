/*
 * Pins down how events, reminders, file resources and object infos derive or compare their values.
 * An event hash is built from uuid and date, and reminders compare by content without their row
 * id. File metadata travels as JSON text inside a resource and is decoded when a getter is called,
 * so bad text surfaces there as ResourceMetaDataException. The decode table runs the static
 * decoder and the getter on the same text, and both must agree.
 */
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

    // The type is not part of the hash, so a skipped event still matches its occurrence. One day
    // more adds 86400 seconds, which makes the hashed text "task-1_1709683200" and so gives
    // another hash.
    QVEvent other = event;
    other.type = QVEventType::skipped;
    EXPECT_EQ(other.eventHash(), event.eventHash());
    other.date = event.date.addDays(1);
    EXPECT_NE(other.eventHash(), event.eventHash());
}

// The row id is left out of both equality and qHash. The two must go together: equal reminders
// with different hashes would be missed in a QSet or QHash.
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
    // Each change is applied to a new copy of the base reminder, so a failure points at one field.
    // The new value has to differ from the base, as with offset 15 to 0, or the entry proves
    // nothing.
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

    // The constructor must accept broken metadata, because only the getters stand inside
    // EXPECT_THROW. Each text spoils both the name and the size: the third has a number for the
    // name and a string for the size, the fourth lacks the name and has a fractional size.
    for (const char *metaData : { "not json", "[]", R"({"fileName":1,"originalFileName":"a","fileSize":"3"})",
                                  R"({"originalFileName":"a","fileSize":1.5})" }) {
        SCOPED_TRACE(metaData);
        const QVFileResource broken(
            QVResource(QVResourceType::file, created, QString::fromLatin1(metaData), {}));
        EXPECT_THROW(broken.fileName(), ResourceMetaDataException);
        EXPECT_THROW(broken.fileSize(), ResourceMetaDataException);
    }
}

// Metadata in the written form is read without the JSON reader; anything near that form must give
// what the reader gives.
TEST(FileResource, DecodeAgreesWithTheJsonReaderNearTheWrittenForm)
{
    struct Case
    {
        QString metaData;
        std::optional<QVFileResource::Fields> expected; // none: refused
    };
    // The names are read as UTF-8 so that the expected text can hold characters beyond Latin-1.
    const auto fields = [](const char *name, const char *stored, qint64 size) {
        return std::optional(
            QVFileResource::Fields { QString::fromUtf8(name), QString::fromUtf8(stored), size });
    };
    // The first three texts come from encodeMetaData and must survive escaping of quotes, a
    // backslash, a newline and characters beyond ASCII. The rest are written by hand: reordered
    // keys, an extra key or a trailing space are accepted, and 2.0 reads as 2. A leading zero, a
    // fraction, a quoted size or text after the closing brace is refused.
    const QList<Case> cases = {
        { QVFileResource::encodeMetaData(QStringLiteral("a.txt"), QStringLiteral("1_a.txt"), 12),
          fields("a.txt", "1_a.txt", 12) },
        { QVFileResource::encodeMetaData(QStringLiteral("say \"hi\"\\\n"), QStringLiteral("x"), 0),
          fields("say \"hi\"\\\n", "x", 0) },
        { QVFileResource::encodeMetaData(QString::fromUtf8("\xF0\x9F\x98\x80 \xEF\xBC\xA1"),
                                         QStringLiteral("y"), 5),
          fields("\xF0\x9F\x98\x80 \xEF\xBC\xA1", "y", 5) },
        { R"({"fileName":"a","originalFileName":"b","fileSize":-7})", fields("a", "b", -7) },
        { R"({"fileName":"a","originalFileName":"b","fileSize":-0})", fields("a", "b", 0) },
        { R"({"fileName":"a","originalFileName":"b","fileSize":2.0})", fields("a", "b", 2) },
        { R"({"fileName":"a","originalFileName":"b","fileSize":1234567890123456})",
          fields("a", "b", 1234567890123456) },
        { R"({"fileSize":3,"fileName":"a","originalFileName":"b"})", fields("a", "b", 3) },
        { R"({"fileName":"a","originalFileName":"b","fileSize":3} )", fields("a", "b", 3) },
        { R"({"fileName":"a","originalFileName":"b","fileSize":3,"x":1})", fields("a", "b", 3) },
        { R"({"fileName":"a","originalFileName":"b","fileSize":012})", std::nullopt },
        { R"({"fileName":"a","originalFileName":"b","fileSize":1.5})", std::nullopt },
        { R"({"fileName":"a","originalFileName":"b","fileSize":99999999999999999})", std::nullopt },
        { R"({"fileName":"a","originalFileName":"b","fileSize":3}x)", std::nullopt },
        { R"({"fileName":"a","originalFileName":"b","fileSize":})", std::nullopt },
        { R"({"fileName":"a","originalFileName":"b","fileSize":"3"})", std::nullopt },
        { QStringLiteral("{\"fileName\":\"a\tb\",\"originalFileName\":\"b\",\"fileSize\":3}"),
          fields("a\tb", "b", 3) },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.metaData.toStdString());
        if (!test.expected) {
            EXPECT_THROW(QVFileResource::decode(test.metaData), ResourceMetaDataException);
            continue;
        }
        const QVFileResource::Fields decoded = QVFileResource::decode(test.metaData);
        EXPECT_EQ(decoded.fileName, test.expected->fileName);
        EXPECT_EQ(decoded.originalFileName, test.expected->originalFileName);
        EXPECT_EQ(decoded.fileSize, test.expected->fileSize);
        // The getter on a whole resource must give the same size as the static decoder.
        EXPECT_EQ(QVFileResource(QVResource(QVResourceType::file, QDateTime(), test.metaData, {})).fileSize(),
                  test.expected->fileSize);
    }
}

TEST(ObjectInfo, HasMemoOnlyForNonEmptyMemo)
{
    // A memo that is left out and a null QString both count as no memo.
    EXPECT_FALSE(ObjectInfo(QStringLiteral("u"), QStringLiteral("t")).hasMemo);
    EXPECT_FALSE(ObjectInfo(QStringLiteral("u"), QStringLiteral("t"), QString()).hasMemo);
    EXPECT_TRUE(ObjectInfo(QStringLiteral("u"), QStringLiteral("t"), QStringLiteral("m")).hasMemo);
}
