/*
 * Follows the attachments of a task editor from the rows it shows to the links and files a save
 * leaves behind. Files reach the editor by several routes (already linked, handed over, added,
 * picked from the stored ones, dropped or recorded), yet detaching names only a row, so the editor
 * has to know what each row stands for. The tests send such events and then compare the shown
 * rows, the editor's own record of files and, after a save, the database. The last ones cover
 * saving twice and the fate of a recording when the editor closes.
 */
#include "core/domain/repository/resource_repository.h"
#include "features/edit/task/pending_task_saves.h"
#include "features/shared/file_drop/save_files_usecase.h"
#include "support/task_editor_fixture.h"

#include <gtest/gtest.h>

using testing_support::await;

namespace {

// Adds helpers that import real files and read links back by name, so that the shown rows and the
// saved links can be compared as plain lists of names.
class EditTaskBooksTest : public TaskEditorTest
{
protected:
    // Imports `content` as an attachment of kind file, linked to `taskUuid` when given.
    QVResource stored(const QString &name, const QByteArray &content, std::optional<QString> taskUuid)
    {
        SaveFilesUsecase import(importServices());
        import.files = { sourceFile(name, content) };
        import.parentUuid = taskUuid;
        import.parentType = taskUuid ? std::optional(QVObjectType::task) : std::nullopt;
        await(import.exec());
        // The resource is found again by the hash of its content, so test files need different
        // contents to remain separate resources.
        return *resource(sha256(content));
    }
    static ResourceFileContainer container(const QVResource &resource)
    {
        // Only the name is filled in, with no size, so a size shown for a picked file must come
        // from the resource.
        PlatformFileData data;
        data.fileName = QVFileResource(resource).fileName();
        return { resource, data, true };
    }
    // Reads the links from the database and not from the bloc. The file name is taken from the
    // resource's metadata, and the names are sorted because the query sets no order.
    QStringList linkedNames(const QString &taskUuid)
    {
        QStringList names;
        for (const QVariantMap &link :
             rows(QStringLiteral("SELECT r.metadata FROM Resources_Objects o JOIN Resource r ON "
                                 "r.internal_id = o.resource_id "
                                 "JOIN Task t ON t.internal_id = o.object_id WHERE t.uuid = '%1'")
                      .arg(taskUuid))) {
            QVResource value(QVResourceType::file, at(1), link.first().toString(), std::nullopt);
            names.append(QVFileResource(value).fileName());
        }
        names.sort();
        return names;
    }
    static QStringList shown(const EditTaskBloc &bloc)
    {
        QStringList names;
        for (const FileDisplayData &row : bloc.state().attachedFiles)
            names.append(row.fileName);
        return names;
    }
};

} // namespace

// One long sequence on a single editor: rows are addressed by their current index, so each step
// depends on the rows left by the one before. Only the final save is checked against the database.
TEST_F(EditTaskBooksTest, RowsActOnWhatTheyStandForAndTheSaveLinksAccordingly)
{
    const QVTask owner = storedTask(task(QStringLiteral("owner")));
    const QVResource one = stored(QStringLiteral("one.pdf"), "1", owner.uuid);
    const QVResource two = stored(QStringLiteral("two.pdf"), "22", owner.uuid);
    const QVResource three = stored(QStringLiteral("three.pdf"), "333", std::nullopt);
    EditTaskInputs inputs;
    // The class has its own stored(), which hides the template of the same name in the base class,
    // so the base has to be named here.
    inputs.task = *ListsDatabaseTest::stored<QVTask>(owner.uuid);
    inputs.existingFiles = { { one, { QStringLiteral("one.pdf"), 1 } },
                             { two, { QStringLiteral("two.pdf"), 2 } } };
    const auto bloc = open(std::move(inputs));

    send(*bloc, ETAttachFilesEvent { { sourceFile(QStringLiteral("new.txt"), "four") } });
    EXPECT_EQ(bloc->state().attachedFiles.last(), (FileDisplayData { QStringLiteral("new.txt"), 4 }));
    // The picker deselects "one" and picks "three": "three" shows the size its record gives.
    send(*bloc, ETChangeAttachedFilesEvent { { container(three) }, { container(one) } });
    EXPECT_EQ(shown(*bloc), (QStringList { "two.pdf", "new.txt", "three.pdf" }));
    EXPECT_EQ(bloc->state().attachedFiles.last().fileSize, 3);
    // Detaching the picked row forgets the pick; picking it twice shows it once.
    send(*bloc, ETDetachFileEvent { 2 });
    send(*bloc, ETChangeAttachedFilesEvent { { container(three) }, {} });
    send(*bloc, ETChangeAttachedFilesEvent { { container(three) }, {} });
    // A deselection of an attachment no longer shown is ignored.
    send(*bloc, ETChangeAttachedFilesEvent { {}, { container(one) } });
    EXPECT_EQ(shown(*bloc), (QStringList { "two.pdf", "new.txt", "three.pdf" }));
    // "two" detached by its row and picked again stays linked.
    send(*bloc, ETDetachFileEvent { 0 });
    // Row 0 was "two", whose stored link the detach had marked for removal. Picking it again must
    // cancel that mark, and the row returns at the end.
    send(*bloc, ETChangeAttachedFilesEvent { { container(two) }, {} });
    EXPECT_EQ(shown(*bloc), (QStringList { "new.txt", "three.pdf", "two.pdf" }));
    // Only "one" is still marked for unlinking.
    EXPECT_EQ(bloc->files().unlinked().size(), 1);
    // A file that cannot be read is left out and named.
    PlatformFileData missing;
    missing.fileName = QStringLiteral("gone.txt");
    missing.path = sources.filePath(QStringLiteral("gone.txt"));
    send(*bloc, ETAttachFilesEvent { { missing } });
    EXPECT_EQ(bloc->state().unreadableFiles, QStringList { "gone.txt" });
    // The unreadable file added no row, and the other three are unaffected.
    EXPECT_EQ(shown(*bloc).size(), 3);

    send(*bloc, ETSaveEvent {});
    EXPECT_EQ(linkedNames(owner.uuid), (QStringList { "new.txt", "three.pdf", "two.pdf" }));
    EXPECT_EQ(count(QStringLiteral("Resource")), 4); // "one" is unlinked, not deleted
    // Saving an existing task plays the edit sound and records no usage event, unlike creating
    // one.
    EXPECT_EQ(sounds, QStringList { "assets/sounds/edit.wav" });
    EXPECT_TRUE(usageEvents.isEmpty());
}

TEST_F(EditTaskBooksTest, HandedOverAndAddedFilesAreForgottenByTheirRows)
{
    EditTaskInputs inputs;
    inputs.initialFiles = { sourceFile(QStringLiteral("shared.txt"), "s") };
    const auto bloc = open(std::move(inputs));
    EXPECT_EQ(bloc->state().attachedFiles.first(), (FileDisplayData { QStringLiteral("shared.txt"), 1 }));
    send(*bloc,
         ETAttachFilesEvent {
             { sourceFile(QStringLiteral("a.txt"), "a"), sourceFile(QStringLiteral("b.txt"), "b") } });
    // The rows are shared.txt, a.txt, b.txt. Row 2 is therefore the second of the added files, not
    // the third, since the handed-over one comes first in the display.
    send(*bloc, ETDetachFileEvent { 2 });
    EXPECT_EQ(bloc->files().files(AttachmentSource::added).size(), 1);
    send(*bloc, ETDetachFileEvent { 0 });
    EXPECT_TRUE(bloc->files().files(AttachmentSource::handedOver).isEmpty());
    EXPECT_EQ(shown(*bloc), QStringList { "a.txt" });
    // A row that is not there changes nothing.
    send(*bloc, ETDetachFileEvent { 5 });
    EXPECT_EQ(shown(*bloc), QStringList { "a.txt" });
}

// One drop is split by kind into files, images and audio notes, in the order given. The notes show
// their lengths in seconds, 2 and 1.
TEST_F(EditTaskBooksTest, ADropAttachesEveryKindItCarries)
{
    const auto bloc = open(EditTaskInputs {});
    send(*bloc,
         ETHandleDroppedFilesEvent { { sourceFile(QStringLiteral("a.pdf"), "pdf"),
                                       sourceFile(QStringLiteral("b.png"), "png"),
                                       sourceFile(QStringLiteral("c.wav"), wav(2, 'c')),
                                       sourceFile(QStringLiteral("d.wav"), wav(1, 'd')) } });
    EXPECT_EQ(bloc->state().attachedFiles.size(), 1);
    EXPECT_EQ(bloc->state().attachedImageFiles.size(), 1);
    EXPECT_EQ(
        bloc->state().attachedAudioNotes,
        (QList<AudioNoteDisplayData> { { QStringLiteral("c.wav"), 2 }, { QStringLiteral("d.wav"), 1 } }));
}

// Both saves are queued before the bloc is allowed to settle, as with a quick double click. The
// second must add no task, no usage event and no sound.
TEST_F(EditTaskBooksTest, ASecondSaveOfTheSameEditorCreatesNothing)
{
    const auto bloc = open(EditTaskInputs {});
    send(*bloc, ETTitleChangedEvent { QStringLiteral("Once") });
    const qint64 before = count(QStringLiteral("Task"));
    bloc->add(ETSaveEvent {});
    bloc->add(ETSaveEvent {});
    settle(*bloc);
    EXPECT_EQ(count(QStringLiteral("Task")), before + 1);
    EXPECT_EQ(usageEvents, QList<AnalyticsEventType> { AnalyticsEventType::taskCreation });
    EXPECT_EQ(sounds, QStringList { "assets/sounds/create.wav" });
}

TEST_F(EditTaskBooksTest, ANoteRecordedInAnEditorClosedUnsavedIsDeleted)
{
    const QString path = storePath() + QStringLiteral("/05032024120000.wav");
    QDir().mkpath(storePath());
    // Writes the recording directly into the store folder, and is called twice because the first
    // half of the test ends with the file deleted.
    const auto record = [&] {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(wav(1));
    };
    PlatformFileData note;
    note.fileName = QStringLiteral("05032024120000.wav");
    note.path = path;

    record();
    auto *unsaved = new EditTaskBloc(services, EditTaskInputs {});
    send(*unsaved, ETAttachAudioNoteEvent { note, true });
    // Releasing gives up the editor, so the pointer must not be used afterwards. The deletion need
    // not be done when this returns, hence the wait that follows.
    unsaved->release();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !QFile::exists(path); }));

    // Saved: imported under its stored name, and the recording itself removed.
    record();
    auto *saved = new EditTaskBloc(services, EditTaskInputs {});
    send(*saved, ETTitleChangedEvent { QStringLiteral("Memo") });
    send(*saved, ETAttachAudioNoteEvent { note, true });
    // The save has to be requested before the release: an editor released without one discards its
    // recording.
    saved->requestSave();
    saved->release();
    // The save outlives the editor, and quitting can wait for it.
    EXPECT_EQ(PendingTaskSaves::count(), 1);
    await([]() -> QCoro::Task<> { co_await PendingTaskSaves::waitForAll(); }());
    EXPECT_EQ(PendingTaskSaves::count(), 0);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(count(QStringLiteral("Resource")), 1);
    // One file remains, the imported copy. The recording lay in the same folder, so leaving it
    // there would make two.
    EXPECT_EQ(storedFiles().size(), 1);
}
