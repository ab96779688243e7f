/*
 * Stores a small tree through the navigation fixture, then asks a validator whether given rows or
 * dropped files may land on a given target. The rows go through an awaited check that works
 * against the stored objects, while the file names get an immediate answer. An absent target
 * stands for the top level. A move is expected to be allowed only if the kinds fit, the object
 * exists, no cycle arises and the parent would really change.
 */
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/shared/files/parent_validator.h"
#include "navigation_tree_fixture.h"

#include <gtest/gtest.h>

namespace {

class ParentValidatorTest : public NavigationTreeTest
{
protected:
    // Builds a new validator for each call, since the target is fixed at construction, and blocks
    // until its task has an answer. The objects named by the row have to be stored before this is
    // called, because a uuid that isn't stored is expected to give false.
    bool check(ParentValidatorRow row, std::optional<ParentValidatorData> target)
    {
        return await(ParentValidator(treeServices().files, target).canBeParentFor(row));
    }
};

// The kind matters only for file folder targets, so the other cases leave it empty.
ParentValidatorData onto(const char *uuid, QVObjectType type,
                         std::optional<QVFileFolderType> kind = std::nullopt)
{
    return { QString::fromLatin1(uuid), type, kind };
}

// An empty resource type or kind means the caller doesn't know it. Such rows are cases of their
// own: r-audio without its type is still expected to be refused by the media folder.
ParentValidatorRow row(const char *uuid, QVObjectType type,
                       std::optional<QVResourceType> resource = std::nullopt,
                       std::optional<QVFileFolderType> kind = std::nullopt)
{
    return { QString::fromLatin1(uuid), type, resource, kind };
}

TEST_F(ParentValidatorTest, RowKindsOnTargets)
{
    // The optional last argument is the parent's uuid, so f1 holds f1-sub and p1, while f2 stays
    // at the top level. The expectations below depend on exactly these parents.
    titledFolder("f1", "f1");
    titledFolder("f2", "f2");
    titledFolder("f1-sub", "sub", QStringLiteral("f1"));
    project("p1", QStringLiteral("f1"));
    project("p-top");
    task("t1", QStringLiteral("p1"));
    context("c1");
    context("c2");
    context("c1-child", QStringLiteral("c1"));
    fileFolder("audio1", QVFileFolderType::audio);
    fileFolder("audio2", QVFileFolderType::audio);
    fileFolder("audio1-sub", QVFileFolderType::audio, QStringLiteral("audio1"));
    fileFolder("media1", QVFileFolderType::media);
    resource("r-audio", QVResourceType::audio, QStringLiteral("audio1"));
    // It has no parent folder, so it already counts as lying directly in the audio category. That
    // is why dropping r-loose on audio_root is refused while r-audio, which sits in audio1, is
    // accepted.
    resource("r-loose", QVResourceType::audio);
    // A synced parent loop.
    titledFolder("loop-a", "a", QStringLiteral("loop-b"));
    // Each of the two names the other as its parent, so a walk upwards from either one never
    // reaches the top. The validator has to end such a walk both when the moved row is in the loop
    // and when it is outside.
    titledFolder("loop-b", "b", QStringLiteral("loop-a"));

    // These constants hide the fixture's helpers of the same names for the rest of the test, so
    // project("p2") would no longer compile below this point. Objects have to be stored above it.
    const QVObjectType task = QVObjectType::task, project = QVObjectType::project,
                       folder = QVObjectType::folder, context = QVObjectType::context,
                       fileFolder = QVObjectType::fileFolder, resource = QVObjectType::resource;
    const auto audio = QVFileFolderType::audio, media = QVFileFolderType::media;
    // An expected value of true means that the drop is allowed and changes something. A drop on
    // the present parent is false even though the kinds fit.
    struct Case
    {
        const char *name;
        ParentValidatorRow row;
        std::optional<ParentValidatorData> target;
        bool expected;
    };
    // Take p1, which lies in f1: onto f1 is false, onto f2 is true, and without a target it is
    // true because it would leave its folder. The project p-top has no folder, so the same move to
    // the top level is false.
    const QList<Case> cases = {
        { "task into another project", row("t1", task), onto("p-top", project), true },
        { "task into its own project", row("t1", task), onto("p1", project), false },
        { "task onto a folder", row("t1", task), onto("f2", folder), false },
        { "task onto a task", row("t1", task), onto("t1", task), false },
        { "task to the top level", row("t1", task), std::nullopt, false },
        { "project into its folder", row("p1", project), onto("f1", folder), false },
        { "project into another folder", row("p1", project), onto("f2", folder), true },
        { "project onto a project", row("p1", project), onto("p-top", project), false },
        { "project in a folder to the top", row("p1", project), std::nullopt, true },
        { "project already at the top", row("p-top", project), std::nullopt, false },
        { "folder into its own sub-folder", row("f1", folder), onto("f1-sub", folder), false },
        { "folder onto itself", row("f1", folder), onto("f1", folder), false },
        { "folder into another", row("f2", folder), onto("f1", folder), true },
        { "folder onto a context", row("f2", folder), onto("c1", context), false },
        { "folder into a loop", row("f2", folder), onto("loop-a", folder), true },
        { "loop member into its partner", row("loop-a", folder), onto("loop-b", folder), false },
        { "sub-folder to the top", row("f1-sub", folder), std::nullopt, true },
        { "context into a plain context", row("c2", context), onto("c1", context), true },
        { "context into its own child", row("c1", context), onto("c1-child", context), false },
        { "priority1 anywhere", row("priority1", context), onto("c1", context), false },
        { "plain context into priority", row("c2", context), onto("priority", context), false },
        { "plain context into color", row("c2", context), onto("color", context), false },
        { "colour context to the top", row("red", context), std::nullopt, false },
        { "priority context to the top", row("priority2", context), std::nullopt, false },
        { "context onto a folder", row("c2", context), onto("f1", folder), false },
        { "audio into another audio folder", row("r-audio", resource, QVResourceType::audio),
          onto("audio2", fileFolder, audio), true },
        { "audio into its folder", row("r-audio", resource, QVResourceType::audio),
          onto("audio1", fileFolder, audio), false },
        { "audio into a media folder", row("r-audio", resource, QVResourceType::audio),
          onto("media1", fileFolder, media), false },
        { "audio onto its category", row("r-audio", resource, QVResourceType::audio),
          onto("audio_root", fileFolder, audio), true },
        { "loose audio onto its category", row("r-loose", resource, QVResourceType::audio),
          onto("audio_root", fileFolder, audio), false },
        { "attachment to the top", row("r-audio", resource, QVResourceType::audio), std::nullopt, false },
        { "attachment of unknown type read", row("r-audio", resource), onto("media1", fileFolder, media),
          false },
        { "file folder into one of its kind", row("audio2", fileFolder, {}, audio),
          onto("audio1", fileFolder, audio), true },
        { "file folder into another kind", row("audio2", fileFolder, {}, audio),
          onto("media1", fileFolder, media), false },
        { "file folder into its sub-folder", row("audio1", fileFolder, {}, audio),
          onto("audio1-sub", fileFolder, audio), false },
        { "top file folder onto its category", row("audio1", fileFolder, {}, audio),
          onto("audio_root", fileFolder, audio), false },
        { "sub file folder onto its category", row("audio1-sub", fileFolder, {}, audio),
          onto("audio_root", fileFolder, audio), true },
        { "file folder of unknown kind read", row("audio2", fileFolder),
          onto("media_root", fileFolder, media), false },
        { "missing object", row("nothing", project), onto("f1", folder), false },
        { "missing object to the top", row("nothing", folder), std::nullopt, false },
        { "another kind of row", row("x", QVObjectType::timing), onto("f1", folder), false },
    };
    // The cases share one set of stored objects, so asking must not move anything: p1 has to be in
    // f1 still when its later cases run. EXPECT lets the remaining cases run after a failure, and
    // the name tells which one it was.
    for (const Case &test : cases)
        EXPECT_EQ(check(test.row, test.target), test.expected) << test.name;
}

// Covers the conversion of list rows into validator rows and the answers for file names, neither
// of which waits for stored data.
TEST_F(ParentValidatorTest, RowsAndFilesByTheirNames)
{
    project("p1");
    FolderItemInfo folderRow;
    folderRow.uuid = QStringLiteral("whatever");
    TimingItemInfo timingRow;
    // This is the uuid of the stored project, so the row can't be turned down merely because
    // nothing has that uuid. Its class has to decide.
    timingRow.uuid = QStringLiteral("p1");
    // The uuid isn't stored by this test and no services are passed in, so the object type comes
    // from the row's class alone.
    EXPECT_EQ(ParentValidatorRow::fromRow(folderRow)->objectType, QVObjectType::folder);
    // A row class without a kind is refused, never taken for a context.
    EXPECT_FALSE(ParentValidatorRow::fromRow(timingRow));
    // The overload that takes a list row has to turn the failed conversion into a plain false, not
    // read an empty optional.
    EXPECT_FALSE(await(ParentValidator(treeServices().files, std::nullopt).canBeParentFor(timingRow)));

    // The target's uuid isn't stored by this test either: the answer for files follows from the
    // target's type and kind and from the names.
    const auto files = [this](std::optional<QVFileFolderType> kind) {
        return ParentValidator(treeServices().files,
                               ParentValidatorData { QStringLiteral("f"), QVObjectType::fileFolder, kind });
    };
    // Endings are compared without regard to case, and one fitting name is enough for the whole
    // list. For a media folder, a.PDF with b.txt has no fitting name and is refused, while a.pdf
    // with clip.mov is accepted because of the second.
    EXPECT_FALSE(files(QVFileFolderType::media).canBeParentForFiles({ "a.PDF", "b.txt" }));
    EXPECT_TRUE(files(QVFileFolderType::media).canBeParentForFiles({ "photo.JPG" }));
    EXPECT_TRUE(files(QVFileFolderType::media).canBeParentForFiles({ "a.pdf", "clip.mov" }));
    EXPECT_TRUE(files(QVFileFolderType::file).canBeParentForFiles({ "report.pdf" }));
    EXPECT_TRUE(files(QVFileFolderType::audio).canBeParentForFiles({ "x.txt", "song.m4a" }));
    EXPECT_FALSE(files(QVFileFolderType::audio).canBeParentForFiles({ "song.mp4" }));
    // An empty list is refused even by the kind that accepts report.pdf, so "no name is wrong"
    // must not count as a yes.
    EXPECT_FALSE(files(QVFileFolderType::file).canBeParentForFiles({}));
    EXPECT_FALSE(files(std::nullopt).canBeParentForFiles({ "a.pdf" }));
    EXPECT_FALSE(ParentValidator(treeServices().files, std::nullopt).canBeParentForFiles({ "a.pdf" }));
}

} // namespace
