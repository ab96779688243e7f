/*
 * Tests small helpers that need no fixture: taking an object's uuid out of a route, classifying
 * files by name, text operations, and finding the reminders that are still ahead. The first two
 * run through tables of inputs and print the one that fails.
 */
#include "core/domain/util/active_reminders.h"
#include "core/domain/util/file_system_helper.h"
#include "core/domain/util/object_helper.h"
#include "core/domain/util/string_ext.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjectHelperTest, ExtractsTheUuidOfObjectRoutes)
{
    // Only what follows an object prefix counts: /folder/x/y gives x, and /folder alone gives
    // nullopt. With nothing after its slash, /resource_files/ falls back to file_root.
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        { "/projects", std::nullopt },
        { "/project/4f1c", QString("4f1c") },
        { "/contexts", std::nullopt },
        { "/context/9", QString("9") },
        { "/folder/x/y", QString("x") },
        { "/folder", std::nullopt },
        { "/resource_files/", QString("file_root") },
        { "/resource_images/3a", QString("3a") },
        { "/resource_audio_recordings/audio_root", QString("audio_root") },
        { "/resource_dashboard", std::nullopt },
        { "/daily_plan", std::nullopt },
    };
    for (const auto &[location, expected] : cases)
        EXPECT_EQ(ObjectHelper::extractObjectUuid(location), expected) << location.toStdString();
}

TEST(FileSystemHelperTest, ClassifiesFilesByName)
{
    // Case does not matter, so Report.PDF is a pdf. A name without a recognised extension, such as
    // README, becomes a plain file.
    const std::vector<std::pair<QString, QVResourceType>> cases = {
        { "Report.PDF", QVResourceType::pdf },  { "notes.md", QVResourceType::text },
        { "clip.AVI", QVResourceType::video },  { "icon.ico", QVResourceType::image },
        { "voice.m4a", QVResourceType::audio }, { "archive.tar.gz", QVResourceType::file },
        { "README", QVResourceType::file },
    };
    for (const auto &[name, type] : cases)
        EXPECT_EQ(FileSystemHelper::fileTypeBy(name), type) << name.toStdString();

    EXPECT_EQ(FileSystemHelper::getFileExtension("photo.JPG"), "jpg");
    // A name without a dot comes back whole in lower case, so the result does not tell whether
    // there was an extension.
    EXPECT_EQ(FileSystemHelper::getFileExtension("README"), "readme");
    // Type and support are separate questions: an ico file is classed as an image above, yet is
    // not supported.
    EXPECT_FALSE(FileSystemHelper::isImageSupported("favicon.ico"));
    EXPECT_FALSE(FileSystemHelper::isVideoSupported("clip.avi")); // stored as video, not playable
    EXPECT_TRUE(FileSystemHelper::hasVideos({ "a.txt", "b.MOV" }));
    EXPECT_FALSE(FileSystemHelper::hasAudio({}));
}

TEST(StringExtTest, TextOperations)
{
    EXPECT_EQ(StringExt::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(StringExt::toCapitalized("hELLO"), "Hello");
    EXPECT_EQ(StringExt::toCapitalized(""), "");
    EXPECT_EQ(StringExt::parseBool("TRUE"), true);
    EXPECT_EQ(StringExt::parseBool("False"), false);
    // Unreadable text gives nullopt, so a caller can tell it from a real false.
    EXPECT_EQ(StringExt::parseBool("yes"), std::nullopt);
}

TEST(ActiveRemindersTest, ActiveOnlyStrictlyBeforeTheMoment)
{
    QVDatesContainer dates;
    dates.startDate = QDateTime(QDate(2026, 12, 15), QTime(9, 0));
    QVReminder offset;
    offset.type = QVReminderType::offset;
    offset.dateType = QVDateType::start;
    offset.offset = 30;

    // 30 minutes before the 9:00 start is 8:30:00. At 8:29:59 the reminder is still ahead; at
    // 8:30:00 it no longer counts.
    EXPECT_TRUE(ActiveReminders::isActive(offset, dates, QDateTime(QDate(2026, 12, 15), QTime(8, 29, 59))));
    EXPECT_FALSE(ActiveReminders::isActive(offset, dates, QDateTime(QDate(2026, 12, 15), QTime(8, 30, 0))));

    QVReminder endOffset = offset;
    endOffset.dateType = QVDateType::end; // the task has no end date
    QVReminder standalone;
    standalone.type = QVReminderType::standalone;
    standalone.dateTime = QDateTime(QDate(2030, 1, 1), QTime(0, 0));
    QVReminder custom;
    custom.type = QVReminderType::custom;
    custom.dateTime = QDateTime(QDate(2027, 1, 1), QTime(0, 0));

    const QDateTime now(QDate(2026, 12, 14), QTime(12, 0));
    // endOffset drops out because it has no date to count from, and standalone drops out although
    // its 2030 date is still ahead. The other two keep their order from the input.
    const QList<QVReminder> active =
        ActiveReminders::filterActive({ endOffset, standalone, custom, offset }, dates, now);
    ASSERT_EQ(active.size(), 2);
    EXPECT_EQ(active[0].type, QVReminderType::custom);
    EXPECT_EQ(active[1].type, QVReminderType::offset);
    EXPECT_FALSE(ActiveReminders::hasActiveReminders());
}

} // namespace
