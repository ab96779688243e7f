/*
 * Follows dropped files from the window to the database: sorting them by kind, finding the target
 * under the pointer, importing them and showing progress. The categorizer tests work on bare file
 * names, the bloc tests import real files and read the stored resources back, and the dispatcher
 * tests record every callback in a shared log whose order is the thing checked. A drag runs as
 * enter, moves, exit and then drop, so the drop arrives after the target has been left and goes to
 * the target the dispatcher remembers. Files without such a target go to the dispatcher's fallback
 * handler.
 */
#include "features/file_drop/file_import_progress_view.h"
#include "features/file_drop/qv_file_drop_event_dispatcher.h"
#include "features/lists/common/qv_file_drop_target.h"
#include "features/shared/file_drop/file_drop_bloc.h"
#include "support/files_fixture.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

using testing_support::await;

namespace {

// Only the name is set, with no path or content, so sorting by kind has nothing but the name to go
// by.
PlatformFileData named(const QString &name)
{
    PlatformFileData file;
    file.fileName = name;
    return file;
}

QStringList namesOf(const QList<PlatformFileData> &files)
{
    QStringList names;
    for (const PlatformFileData &file : files)
        names.append(file.fileName);
    return names;
}

TEST(FileCategorizerTest, SortsByExtensionIgnoringCaseInKindOrder)
{
    // The edge cases are upper-case extensions, "b.ico", which counts as a plain file while
    // "c.icon" is an image, and two names without a dot. "mp3" on its own is a name and not an
    // extension, so it is a plain file too.
    const QList<PlatformFileData> files { named("a.WAV"), named("b.ico"), named("c.icon"), named("d.MOV"),
                                          named("e.png"), named("f"),     named("mp3"),    named("g.pdf") };
    const auto categories = FileCategorizerMixin::categorizeFiles(files);
    ASSERT_EQ(categories.size(), 4);
    EXPECT_EQ(categories[0].first, AttachedFileType::audio);
    EXPECT_EQ(namesOf(categories[0].second), QStringList { "a.WAV" });
    EXPECT_EQ(categories[1].first, AttachedFileType::image);
    EXPECT_EQ(namesOf(categories[1].second), (QStringList { "c.icon", "e.png" }));
    EXPECT_EQ(categories[2].first, AttachedFileType::video);
    EXPECT_EQ(namesOf(categories[2].second), QStringList { "d.MOV" });
    EXPECT_EQ(categories[3].first, AttachedFileType::file);
    // Within a kind the files keep the order in which they were dropped.
    EXPECT_EQ(namesOf(categories[3].second), (QStringList { "b.ico", "f", "mp3", "g.pdf" }));
}

TEST(FileCategorizerTest, HandleDroppedFilesTakesOnlyTheFirstKindInFileAudioImageVideoOrder)
{
    QStringList handled;
    int done = 0;
    const auto handler = [&](AttachedFileType type) {
        return std::pair {
            type, FileCategorizerMixin::FilesHandler([&handled, type](QList<PlatformFileData> files) {
                handled.append(enumText(type) + ":" + namesOf(files).join(','));
            })
        };
    };
    // The order of this list decides which kind wins, not the order of the files: no plain file
    // was dropped, so audio comes next and takes c.mp3, although the video was first in the drop.
    // The image and video files are not handled.
    const QList<std::pair<AttachedFileType, FileCategorizerMixin::FilesHandler>> handlers {
        handler(AttachedFileType::file), handler(AttachedFileType::audio), handler(AttachedFileType::image),
        handler(AttachedFileType::video)
    };
    FileCategorizerMixin::handleDroppedFiles(
        { named("a.mp4"), named("b.png"), named("c.mp3"), named("d.png") }, handlers, [&] { ++done; });
    EXPECT_EQ(handled, QStringList { enumText(AttachedFileType::audio) + ":c.mp3" });
    EXPECT_EQ(done, 1);
    // An empty drop calls no handler and not the completion callback either, so the count stays at
    // 1.
    FileCategorizerMixin::handleDroppedFiles({}, handlers, [&] { ++done; });
    EXPECT_EQ(done, 1);
}

TEST(FileCategorizerTest, FolderFit)
{
    // A media folder takes images and videos, while audio and file folders each take their own
    // kind. The last two checks show that a plain file does not fit a media folder, nor audio a
    // file folder.
    EXPECT_TRUE(FileCategorizerMixin::fitsFolder(AttachedFileType::image, QVFileFolderType::media));
    EXPECT_TRUE(FileCategorizerMixin::fitsFolder(AttachedFileType::video, QVFileFolderType::media));
    EXPECT_TRUE(FileCategorizerMixin::fitsFolder(AttachedFileType::audio, QVFileFolderType::audio));
    EXPECT_TRUE(FileCategorizerMixin::fitsFolder(AttachedFileType::file, QVFileFolderType::file));
    EXPECT_FALSE(FileCategorizerMixin::fitsFolder(AttachedFileType::file, QVFileFolderType::media));
    EXPECT_FALSE(FileCategorizerMixin::fitsFolder(AttachedFileType::audio, QVFileFolderType::file));
}

class FileDropBlocTest : public FilesTest
{
protected:
    void drop(FileDropEvent event)
    {
        // Each drop gets a fresh bloc, which lives until its work is done. The sound counter
        // belongs to the fixture, so it adds up over several drops in one test.
        FileDropBloc bloc(importServices());
        bloc.setDropSound([this] { ++sounds; });
        bloc.add(std::move(event));
        ASSERT_TRUE(testing_support::waitUntil([&] { return !bloc.isBusy(); }));
    }
    // Resources are looked up by the hash of their content, so the files of a test need different
    // contents. The result is dereferenced at once, so this is only for files that must have been
    // imported.
    QVResource attachment(const QByteArray &content) { return *resource(sha256(content)); }
    int sounds = 0;
};

TEST_F(FileDropBlocTest, DropWithoutTargetImportsEveryKindOutsideAnyFolder)
{
    drop(FileDropEvent::dropFiles({ sourceFile("a.mp3", "audio"), sourceFile("b.png", "image"),
                                    sourceFile("c.mov", "video"), sourceFile("d.pdf", "file") }));
    EXPECT_EQ(attachment("audio").type, QVResourceType::audio);
    EXPECT_EQ(attachment("image").type, QVResourceType::image);
    EXPECT_EQ(attachment("video").type, QVResourceType::video);
    EXPECT_EQ(attachment("file").type, QVResourceType::file);
    // With no target given, the resource has no folder at all, and a single sound is played for
    // all four files.
    EXPECT_EQ(attachment("file").fileFolderUuid, std::nullopt);
    EXPECT_EQ(sounds, 1);
    EXPECT_TRUE(broadcasts.contains(std::pair { QVObjectType::resource, EventType::none }));
}

TEST_F(FileDropBlocTest, OnAMediaFolderOnlyFittingKindsGoIntoIt)
{
    fileFolder("media", std::nullopt, QVFileFolderType::media);
    // The PDF does not fit a media folder, yet it is not refused: it is imported without a folder,
    // next to the image that goes into "media".
    drop(FileDropEvent::dropFiles({ sourceFile("b.png", "image"), sourceFile("d.pdf", "file") },
                                  QVObjectType::fileFolder, QStringLiteral("media"),
                                  QVFileFolderType::media));
    EXPECT_EQ(attachment("image").fileFolderUuid, QStringLiteral("media"));
    EXPECT_EQ(attachment("file").fileFolderUuid, std::nullopt);
    EXPECT_TRUE(broadcasts.contains(std::pair { QVObjectType::fileFolder, EventType::none }));
}

TEST_F(FileDropBlocTest, OnATaskEveryKindIsLinkedAndAFailureEndsTheDropSilently)
{
    storedTask(task("t"));
    drop(FileDropEvent::dropFiles({ sourceFile("a.mp3", "audio"), sourceFile("d.pdf", "file") },
                                  QVObjectType::task, QStringLiteral("t")));
    EXPECT_EQ(linkCount(*attachment("audio").internalId), 1);
    EXPECT_EQ(linkCount(*attachment("file").internalId), 1);
    EXPECT_EQ(sounds, 1);

    // No task "gone" was stored, so linking cannot succeed. The sound count stays at 1 from the
    // first drop, and no resource is left for the file's content.
    drop(FileDropEvent::dropFiles({ sourceFile("x.txt", "x") }, QVObjectType::task, QStringLiteral("gone")));
    EXPECT_EQ(sounds, 1);
    EXPECT_FALSE(resource(sha256("x")));
}

// A window with two nested targets: a list (outer) holding a row (inner), and empty space.
class DispatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The list takes the top 150 pixels with the row inside it, and the stretch below stays
        // empty. That gives one point for each case: over both targets, over the list only, and
        // over none.
        window.resize(400, 300);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        list = new QWidget;
        list->setFixedHeight(150);
        auto *listLayout = new QVBoxLayout(list);
        row = new QLabel(QStringLiteral("row"));
        row->setFixedHeight(50);
        listLayout->addWidget(row);
        listLayout->addStretch();
        layout->addWidget(list);
        layout->addStretch();
        QVFileDropTarget::attach(list, callbacks(QStringLiteral("list"), true));
        QVFileDropTarget::attach(row, callbacks(QStringLiteral("row"), true));
        window.show();
        // This handler gets the files that no target takes. Its "bloc:" entries in the log tell
        // such drops from those delivered to a target.
        dispatcher = new QvFileDropEventDispatcher(&window, &window, [this](QList<PlatformFileData> dropped) {
            log.append(QStringLiteral("bloc:") + namesOf(dropped).join(','));
        });
    }
    QVFileDropTarget::Callbacks callbacks(QString name, bool accept)
    {
        // The coroutine logs and answers without suspending, so the log shows the true order of
        // the calls. The answer is fixed for each target, which lets a test attach a refusing one.
        return { .onDragEnter = [this, name,
                                 accept](QVFileDropData data) -> QCoro::Task<std::optional<bool>> {
                    log.append(name + QStringLiteral(":enter:") +
                               data.fileNames.value_or(QStringList {}).join(','));
                    co_return accept;
                },
                 .onDrop =
                     [this, name](QVFileDropData data) {
                         log.append(name + QStringLiteral(":drop:") +
                                    namesOf(data.files.value_or(QList<PlatformFileData> {})).join(','));
                     },
                 .onDragLeave = [this, name] { log.append(name + QStringLiteral(":leave")); } };
    }
    // Points are given in window coordinates. The list point lies 5 pixels from the list's lower
    // left corner, below the row. The empty point at height 280 lies under the 150-pixel list and
    // still inside the 300-pixel window.
    QPoint rowPoint() const { return row->mapTo(&window, row->rect().center()); }
    QPoint listPoint() const { return list->mapTo(&window, QPoint(5, list->height() - 5)); }
    QPoint emptyPoint() const { return QPoint(200, 280); }

    QWidget window;
    QWidget *list = nullptr;
    QLabel *row = nullptr;
    QvFileDropEventDispatcher *dispatcher = nullptr;
    QStringList log;
    const QStringList names { QStringLiteral("a.txt") };
    const QList<PlatformFileData> files { named("a.txt") };
};

TEST_F(DispatcherTest, InnermostTargetIsEnteredAndTheRememberedOneGetsTheDropAfterLeavingIt)
{
    // The row lies inside the list, so both targets contain this point and the inner one has to
    // win.
    EXPECT_EQ(QvFileDropEventDispatcher::findDragTargetAtPosition(&window, rowPoint()),
              QVFileDropTarget::of(row));
    EXPECT_EQ(QvFileDropEventDispatcher::findDragTargetAtPosition(&window, listPoint()),
              QVFileDropTarget::of(list));
    EXPECT_EQ(QvFileDropEventDispatcher::findDragTargetAtPosition(&window, emptyPoint()), nullptr);

    await(dispatcher->dragEntered(rowPoint(), names));
    EXPECT_EQ(dispatcher->hint(), nullptr);
    // Moving to empty space leaves the row and shows the hint, but the row stays remembered for
    // the drop.
    await(dispatcher->dragMoved(emptyPoint(), names));
    ASSERT_NE(dispatcher->hint(), nullptr);
    // The hint sits 16 pixels right of and below the pointer, here at (216, 296).
    EXPECT_EQ(dispatcher->hint()->pos(), emptyPoint() + QPoint(16, 16));
    dispatcher->dragExited();
    dispatcher->dropped(files);
    EXPECT_EQ(log, (QStringList { "row:enter:a.txt", "row:leave", "row:drop:a.txt" }));
    EXPECT_EQ(dispatcher->hint(), nullptr);
    // The drop uses up the remembered target, so a later drop cannot reach the row by mistake.
    EXPECT_EQ(dispatcher->rememberedTarget(), nullptr);
}

TEST_F(DispatcherTest, ARefusingTargetShowsTheHintAndGetsNothing)
{
    // Attaching again puts the refusing callbacks in force for the same row; the log below has one
    // row entry for the enter.
    QVFileDropTarget::attach(row, callbacks(QStringLiteral("row"), false));
    await(dispatcher->dragEntered(rowPoint(), names));
    // The answer is an optional, so a refusal (false) differs from no answer yet.
    EXPECT_EQ(dispatcher->currentAnswer(), false);
    ASSERT_NE(dispatcher->hint(), nullptr);
    EXPECT_EQ(dispatcher->hint()->text(), Localization::text(QStringLiteral("drop_files_here")));
    await(dispatcher->dragMoved(listPoint(), names)); // a refusing target gets no leave
    dispatcher->dragExited();
    dispatcher->dropped(files);
    // The row is asked once and then gets neither a leave nor a drop. The list accepts after it,
    // becomes the remembered target and receives the files.
    EXPECT_EQ(log, (QStringList { "row:enter:a.txt", "list:enter:a.txt", "list:leave", "list:drop:a.txt" }));
}

TEST_F(DispatcherTest, ANewDragForgetsTheTargetOfAnEarlierOneAndAGoneTargetIsNoTarget)
{
    await(dispatcher->dragEntered(rowPoint(), names));
    dispatcher->dragExited(); // the drag left the window and ended elsewhere
    // The second drag starts over empty space. Had the row from the first drag still been
    // remembered, it would have received these files instead of the fallback handler.
    await(dispatcher->dragEntered(emptyPoint(), names));
    dispatcher->dragExited();
    dispatcher->dropped(files);
    EXPECT_EQ(log, (QStringList { "row:enter:a.txt", "row:leave", "bloc:a.txt" }));

    log.clear();
    await(dispatcher->dragEntered(rowPoint(), names));
    // Deleting the row in the middle of a drag stands for a list rebuilt under the pointer. The
    // dispatcher must notice that the target is gone: no leave is logged and the drop goes to the
    // fallback. rowPoint() must not be called after this, as it uses the deleted label.
    delete row;
    dispatcher->dragExited();
    dispatcher->dropped(files);
    EXPECT_EQ(log, (QStringList { "row:enter:a.txt", "bloc:a.txt" }));
}

TEST_F(DispatcherTest, QtDragEventsOfTheWindowBecomeTheSequence)
{
    // The native window exists only once the widget has been shown, which SetUp has done. The
    // events are sent to it and not to the widget, so this is where the dispatcher has to catch
    // them.
    QWindow *native = window.windowHandle();
    ASSERT_NE(native, nullptr);
    QMimeData data;
    const QString path = QDir::temp().filePath(QStringLiteral("dropped-file.txt"));
    // Of a local file, a web address and a folder, only the file's name reaches the target. The
    // file is not created here, so its name alone is enough for the drag.
    data.setUrls({ QUrl::fromLocalFile(path), QUrl(QStringLiteral("https://example.com/x.txt")),
                   QUrl::fromLocalFile(QDir::tempPath()) });
    QDragEnterEvent enter(rowPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(native, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The enter event is accepted at once, but the target is entered asynchronously. Waiting here
    // makes sure the row has been entered before the pointer moves away from it.
    ASSERT_TRUE(testing_support::waitUntil([&] { return dispatcher->currentTarget() != nullptr; }));
    QDragMoveEvent move(emptyPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(native, &move);
    // Dropped over empty space, and the files still go to the row that was entered before. The log
    // is read straight after the event, so the leave and the drop must both run within it.
    QDropEvent drop(QPointF(emptyPoint()), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(native, &drop);
    EXPECT_EQ(log, (QStringList { "row:enter:dropped-file.txt", "row:leave", "row:drop:dropped-file.txt" }));
}

} // namespace

namespace {

TEST(FileImportProgressViewTest, ShowsOnlyForImportsOverHalfASecond)
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    auto *view = new FileImportProgressView(&window);
    // The import ends right after it began, before the half second is over. The final report must
    // therefore cancel the pending appearance.
    view->report({ 0, 3, QStringLiteral("quick.txt"), false });
    view->report({ 3, 3, {}, true });
    // This wait is meant to run out: 800 ms is longer than the half second after which a running
    // import would show the view.
    EXPECT_FALSE(testing_support::waitUntil([&] { return view->isVisible(); }, 800));

    // One of three files is done, so the text names the file in progress as the second, "2 / 3".
    view->report({ 1, 3, QStringLiteral("big.iso"), false });
    ASSERT_TRUE(testing_support::waitUntil([&] { return view->isVisible(); }, 2000));
    EXPECT_TRUE(view->text().contains(QStringLiteral("big.iso")));
    EXPECT_TRUE(view->text().contains(QStringLiteral("2 / 3")));
    view->report({ 3, 3, {}, true });
    // Checked without waiting: the final report hides the view at once, unlike the delayed
    // appearance.
    EXPECT_FALSE(view->isVisible());
}

} // namespace
