/*
 * Pins the numeric codes and names of the enumerations. expectCodes walks a list of names in code
 * order and checks the conversions between code, value and name in both directions; the remaining
 * tests cover the error for an unknown code and the text forms. Inserting, removing or reordering
 * a value makes the matching list fail.
 */
#include "core/domain/model/qv_enums.h"
#include "core/domain/model/repetition.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Declared names in code order; the position is the stored code and must never change.
template<typename E> void expectCodes(const std::vector<const char *> &names)
{
    // A size mismatch leaves this helper at once, before the loop can ask for codes that do not
    // exist, while the lists checked after it still run.
    ASSERT_EQ(enumCount<E>(), names.size());
    for (std::size_t code = 0; code < names.size(); ++code) {
        const E value = enumFromCode<E>(static_cast<qint64>(code));
        EXPECT_EQ(enumCode(value), static_cast<int>(code));
        EXPECT_EQ(enumName(value), QLatin1String(names[code]));
        EXPECT_EQ(enumFromName<E>(QLatin1String(names[code])), value);
    }
    // Valid codes run from 0 to the count minus one, so the count itself and -1 are the nearest
    // values outside on either side.
    EXPECT_THROW(enumFromCode<E>(static_cast<qint64>(names.size())), UnknownEnumCodeException);
    EXPECT_THROW(enumFromCode<E>(-1), UnknownEnumCodeException);
}

} // namespace

TEST(Enumerations, StoredCodesAreDeclarationPositions)
{
    expectCodes<QVObjectType>({ "folder", "context", "project", "task", "event", "reminder", "sorting",
                                "timing", "checklist", "resource", "aiDialog", "fileFolder" });
    expectCodes<QVObjectState>({ "active", "deleted", "completed", "archived", "hidden" });
    expectCodes<QVObjectStatus>({ "defaultStatus", "archived", "cancelled" });
    expectCodes<QVContextType>({ "standard", "priority", "color" });
    expectCodes<QVFileFolderType>({ "file", "media", "audio" });
    expectCodes<QVShareType>({ "personal", "teamwork" });
    expectCodes<QVEventType>({ "completed", "skipped", "cancelled" });
    expectCodes<QVReminderType>({ "offset", "custom", "standalone" });
    expectCodes<QVDateType>({ "start", "end" });
    expectCodes<QVResourceType>({ "file", "image", "audio", "pdf", "video", "text" });
    expectCodes<QVSortingType>({ "creationDateAsc", "creationDateDesc", "alphabetically", "manually" });
    expectCodes<QVSortingListType>({ "project", "context", "folder", "dailyPlan", "favorites", "checklist" });
    expectCodes<RepetitionType>({ "daily", "weekly", "monthly", "yearly", "byDaysOfWeek", "lastDayOfMonth" });
}

TEST(Enumerations, InMemoryValuesInOrder)
{
    expectCodes<EventType>({ "none", "createFolder", "createContext", "createProject", "completedTask",
                             "completedProject", "clipboardChanged" });
    expectCodes<AttachedFileType>({ "file", "audio", "image", "video" });
    expectCodes<PickerFileType>({ "any", "media", "image", "video" });
    expectCodes<LogoutStatus>({ "none", "inProgress", "success", "failed" });
    expectCodes<ImageFile>(
        { "jpg", "jpeg", "png", "gif", "bmp", "tiff", "svg", "webp", "heif", "heic", "icon", "wbmp" });
    expectCodes<VideoFile>({ "mp4", "mov" });
    expectCodes<AudioFile>({ "wav", "mp3", "ogg", "flac", "aac", "wma", "m4a", "alac", "amr" });
}

// QVEventType has the codes 0 to 2, so 7 is unknown, and the exception must report both the type
// and the code. For QVObjectType, 12 is the first code past the last of its twelve values.
TEST(Enumerations, UnknownCodeNamesTheEnumerationAndCode)
{
    try {
        enumFromCode<QVEventType>(7);
        FAIL() << "no exception";
    } catch (const UnknownEnumCodeException &error) {
        EXPECT_EQ(error.enumName(), QStringLiteral("QVEventType"));
        EXPECT_EQ(error.code(), 7);
        EXPECT_TRUE(error.message().contains(QStringLiteral("QVEventType")));
    }
    // Derived from the common base, so generic handlers catch it.
    EXPECT_THROW(enumFromCode<QVObjectType>(12), QVException);
}

TEST(Enumerations, NameLookupAndTextForm)
{
    EXPECT_EQ(enumText(QVObjectType::task), QStringLiteral("QVObjectType.task"));
    EXPECT_EQ(enumText(RepetitionType::byDaysOfWeek), QStringLiteral("RepetitionType.byDaysOfWeek"));
    // Extensions are looked up by exact name: "icon" is a picture name, "ico" is not.
    EXPECT_EQ(enumFromName<ImageFile>(u"icon"), ImageFile::icon);
    // Unlike an unknown code, an unknown name does not throw but gives an empty result. Case
    // matters as well: "PNG" does not match png.
    EXPECT_EQ(enumFromName<ImageFile>(u"ico"), std::nullopt);
    EXPECT_EQ(enumFromName<ImageFile>(u"PNG"), std::nullopt);
}
