/*
 * Drives the bloc for downloads, upload progress and public links, and checks its states, its
 * stored list of running downloads, the files on device b and the clipboard. Transfers go either
 * through b's sync manager to the test server or through a coroutine that the test steps by hand.
 * A test first prepares files and stored names, then calls make, which builds the bloc and waits
 * for its start-up cleaning, and only then adds events. Each state change is appended to a list,
 * so passing states can be checked as well as the final one.
 */
#include "core/common/localization/localization.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/presentation/cloud_actions/cloud_actions_bloc.h"
#include "core/presentation/cloud_actions/share_link_status_listener.h"
#include "support/sync_fixture.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QFrame>
#include <QtWidgets/QPushButton>
#include <qcoro/qcorotimer.h>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// A download driven by the test: each step reports a fraction, the last one finishes it.
struct SteppedDownload
{
    // The bloc's own callback, kept so that the test can report any fraction at any moment.
    std::function<void(double)> progress;
    // Polled by the coroutine; setting it lets the download end.
    bool finished = false;
    bool fail = false;
};

class CloudActionsTest : public SyncTest
{
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        // The writer is set on the class, not on one bloc, so it is in place before a bloc exists.
        // Collecting the texts in a list also shows how often something was copied.
        CloudActionsBloc::setClipboardWriter([this](const QString &text) { clipboard.append(text); });
    }
    void TearDown() override
    {
        // The bloc goes first, as it works with b's storage, config and manager, which belong to
        // the base fixture. The writer must be cleared too, since it captures this and would
        // outlive the test object.
        bloc.reset();
        CloudActionsBloc::setClipboardWriter({});
        SyncTest::TearDown();
    }

    // Transfers through device b's sync manager.
    CloudFileTransfer realTransfer()
    {
        CloudFileTransfer transfer;
        // The lambdas hold a bare pointer, so device b has to live at least as long as the bloc
        // that gets this transfer.
        SyncManager *manager = b->manager.get();
        transfer.downloadFile = [manager](QString name, std::function<void(double)> progress) {
            return manager->downloadFile(std::move(name), std::move(progress));
        };
        transfer.getPublicFileUrl = [manager](QString name) {
            return manager->getPublicFileUrl(std::move(name));
        };
        // Turns the manager's event into the plain name and fraction that the bloc expects.
        transfer.listenUploadProgress = [manager](std::function<void(QString, double)> listener) {
            manager->listenUploadProgress(
                [listener](FileUploadEvent event) { listener(event.fileName, event.progress); });
        };
        return transfer;
    }
    void make(CloudFileTransfer transfer)
    {
        bloc = std::make_unique<CloudActionsBloc>(std::move(transfer), b->config, b->storage);
        // The bloc is sender and context at once, so the connection ends with it. It must be made
        // before any event is added, or early states would be missed.
        bloc->connect(bloc.get(), &CloudActionsBloc::stateChanged, bloc.get(),
                      [this] { states.append(bloc->state()); });
        // Cleaning runs asynchronously after construction; without this wait a test could start a
        // download while leftovers are still being deleted.
        ASSERT_TRUE(waitUntil([this] { return bloc->cleanedUp().isFinished(); }));
    }
    void putOnServer(const QString &name, const QByteArray &content)
    {
        server->putFile(kEmail, name, content);
    }
    bool storedOnB(const QString &name) { return await(b->storage->fileExists(name)); }

    std::unique_ptr<CloudActionsBloc> bloc;
    QList<CloudActionsState> states;
    QStringList clipboard;
};

TEST_F(CloudActionsTest, ADownloadStoresTheFileRunsItsFollowUpAndForgetsItsName)
{
    putOnServer(QStringLiteral("s1@report.pdf"), QByteArray(300000, 'r'));
    make(realTransfer());
    int followUps = 0;
    bool storedAtFollowUp = false;
    bloc->add(CloudActionsDownloadFile { QStringLiteral("s1@report.pdf"), [&] {
                                            ++followUps;
                                            // Looks into the storage from within the follow-up,
                                            // which proves that the file is already there when it
                                            // runs.
                                            storedAtFollowUp = storedOnB(QStringLiteral("s1@report.pdf"));
                                        } });
    // A second request while it runs changes nothing.
    bloc->add(CloudActionsDownloadFile { QStringLiteral("s1@report.pdf"), [&] { ++followUps; } });
    // Checked with no wait in between: the entry exists as soon as add returns, and it starts at
    // 0.01, not at 0.
    ASSERT_FALSE(bloc->state().inProgressFiles.isEmpty());
    EXPECT_EQ(bloc->downloadProgress(QStringLiteral("s1@report.pdf")), 0.01);
    ASSERT_TRUE(waitUntil([this] { return bloc->state().inProgressFiles.isEmpty(); }));
    // One and not two: the second request is dropped together with its follow-up.
    EXPECT_EQ(followUps, 1);
    EXPECT_TRUE(storedAtFollowUp);
    EXPECT_EQ(bloc->state().lastDownloadedFileName, QStringLiteral("s1@report.pdf"));
    EXPECT_TRUE(await(b->config->downloadingFileNames()).isEmpty());
    EXPECT_EQ(states.first().inProgressFiles.size(), 1);
}

TEST_F(CloudActionsTest, AFailedDownloadDropsItsEntryWithoutFollowUpOrLastName)
{
    make(realTransfer());
    bool followedUp = false;
    // The service has no such file: the engine fails the download.
    bloc->add(CloudActionsDownloadFile { QStringLiteral("s9@gone.txt"), [&] { followedUp = true; } });
    ASSERT_TRUE(waitUntil([this] { return bloc->state().inProgressFiles.isEmpty(); }));
    // The stored list is waited for separately, because the entry may leave the state before the
    // name leaves the config.
    ASSERT_TRUE(waitUntil([this] { return await(b->config->downloadingFileNames()).isEmpty(); }));
    EXPECT_FALSE(followedUp);
    EXPECT_EQ(bloc->state().lastDownloadedFileName, std::nullopt);
    EXPECT_FALSE(storedOnB(QStringLiteral("s9@gone.txt")));
}

TEST_F(CloudActionsTest, ProgressNeverGoesBackAndDownloadsRunSideBySide)
{
    QMap<QString, SteppedDownload *> running;
    CloudFileTransfer transfer;
    // Captures by reference, so the map must outlive every download started here; the test
    // therefore lets both finish before it returns.
    transfer.downloadFile = [&running](QString name, std::function<void(double)> progress) -> QCoro::Task<> {
        SteppedDownload step;
        step.progress = std::move(progress);
        // The step lives in the coroutine's frame, so its address stays valid across the waits. It
        // is taken out of the map before the frame ends.
        running.insert(name, &step);
        while (!step.finished)
            co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        running.remove(name);
    };
    make(std::move(transfer));
    bloc->add(CloudActionsDownloadFile { QStringLiteral("a"), {} });
    bloc->add(CloudActionsDownloadFile { QStringLiteral("b"), {} });
    // Both are in the map at once only if the second download does not wait for the first to end.
    ASSERT_TRUE(waitUntil([&] { return running.size() == 2; }));
    QList<double> seen;
    // The reported 0.3 is lower than the 0.5 before it and is ignored; 0.8 is higher and gets
    // through. Download b, which has reported nothing, stays at its starting value.
    for (double fraction : { 0.5, 0.3, 0.8 }) {
        running.value(QStringLiteral("a"))->progress(fraction);
        seen.append(*bloc->downloadProgress(QStringLiteral("a")));
    }
    EXPECT_EQ(seen, (QList<double> { 0.5, 0.5, 0.8 }));
    EXPECT_EQ(bloc->downloadProgress(QStringLiteral("b")), 0.01);
    EXPECT_EQ(await(b->config->downloadingFileNames()), (QStringList { "a", "b" }));
    // Finishing b first, though it started last, shows that an ending download removes just its
    // own entry and name and leaves a at 0.8.
    running.value(QStringLiteral("b"))->finished = true;
    ASSERT_TRUE(waitUntil([&] { return !bloc->downloadProgress(QStringLiteral("b")); }));
    EXPECT_EQ(bloc->downloadProgress(QStringLiteral("a")), 0.8);
    EXPECT_EQ(await(b->config->downloadingFileNames()), (QStringList { "a" }));
    running.value(QStringLiteral("a"))->finished = true;
    ASSERT_TRUE(waitUntil([&] { return bloc->state().inProgressFiles.isEmpty(); }));
}

TEST_F(CloudActionsTest, LeftoversOfAnInterruptedRunAreDeletedBeforeAnyDownload)
{
    const QString partial = QStringLiteral("s2@half.bin");
    QFile file(await(b->storage->getFilePath(partial)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("half");
    file.close();
    // A name still in this list marks a download that never ended. File and name have to be in
    // place before make, as the cleaning starts with the bloc.
    await(b->config->setDownloadingFileNames({ partial }));
    make(realTransfer());
    EXPECT_FALSE(storedOnB(partial));
    EXPECT_TRUE(await(b->config->downloadingFileNames()).isEmpty());
}

TEST_F(CloudActionsTest, UploadProgressOfTheSyncIsRelayedUntilClosed)
{
    // Made before the sync, so that the bloc is already listening when the upload reports its
    // progress.
    make(realTransfer());
    const QString name = QStringLiteral("up.txt");
    QFile file(await(a->storage->getFilePath(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    // The fileName in the JSON has to equal the name of the file written to b's storage below,
    // which ties the resource to its content.
    QVResource resource(QVResourceType::file, nextEditTime(),
                        QStringLiteral(R"({"fileName":"up.txt","originalFileName":"up.txt","fileSize":1})"),
                        std::nullopt);
    resource.uuid = newUuid();
    b->save(resource);
    QFile mine(await(b->storage->getFilePath(name)));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("x");
    mine.close();
    b->sync();
    ASSERT_TRUE(bloc->uploadProgress());
    EXPECT_DOUBLE_EQ(bloc->uploadProgress()->second, 1.0);
    bloc->close();
    // Counted after close, so a state sent by closing itself would not be mistaken for an effect
    // of the late event.
    const int before = states.size();
    bloc->add(CloudActionsUploadProgressChanged { QStringLiteral("later"), 0.2 });
    EXPECT_EQ(states.size(), before);
}

TEST_F(CloudActionsTest, ALinkGoesOnTheClipboardOnlyOnSuccessAndTheBarSaysHowItWent)
{
    putOnServer(QStringLiteral("s3@photo.jpg"), "jpeg");
    make(realTransfer());
    QWidget page;
    page.resize(900, 600);
    page.show();
    // Created before the first request, so that it sees the state in which the link is being
    // generated.
    ShareLinkStatusListener listener(bloc.get(), &page);

    bloc->add(CloudActionsRequestPublicFileUrl { QStringLiteral("s3@photo.jpg") });
    bloc->add(CloudActionsRequestPublicFileUrl { QStringLiteral("s3@photo.jpg") }); // ignored
    ASSERT_TRUE(listener.bar());
    EXPECT_EQ(listener.text(), translate(QStringLiteral("link_generating")));
    EXPECT_EQ(listener.bar()->width(), ShareLinkStatusListener::barWidth);
    ASSERT_TRUE(waitUntil([this] { return !bloc->state().isPublicUrlGenerating; }));
    ASSERT_TRUE(bloc->state().lastPublicFileUrl);
    // The list holds exactly one link after two requests, so the second one copied nothing.
    EXPECT_EQ(clipboard, QStringList { *bloc->state().lastPublicFileUrl });
    EXPECT_EQ(listener.text(), translate(QStringLiteral("link_gen_success")));
    EXPECT_TRUE(listener.openButton());
    // A success stays until a click outside it: no timer hides it.
    auto *hideTimer = listener.findChild<QTimer *>();
    ASSERT_TRUE(hideTimer);
    EXPECT_FALSE(hideTimer->isActive());
    // The point lies in the page's top left corner, outside the bar.
    QTest::mouseClick(&page, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(listener.bar());

    // A failed request: no clipboard, the failure text, gone after 3 seconds.
    server->failNext(500, {}, 1);
    bloc->add(CloudActionsRequestPublicFileUrl { QStringLiteral("s3@photo.jpg") });
    // Waits for the flag to rise before waiting for it to fall. It is still false from the first
    // request, so the second wait alone could pass before this request has begun.
    ASSERT_TRUE(waitUntil([this] { return bloc->state().isPublicUrlGenerating; }));
    ASSERT_TRUE(waitUntil([this] { return !bloc->state().isPublicUrlGenerating; }));
    // The link of the earlier success is dropped from the state, while the clipboard keeps its
    // single entry.
    EXPECT_EQ(bloc->state().lastPublicFileUrl, std::nullopt);
    EXPECT_EQ(clipboard.size(), 1);
    ASSERT_TRUE(listener.bar());
    EXPECT_EQ(listener.text(), translate(QStringLiteral("link_gen_failed")));
    EXPECT_FALSE(listener.openButton());
    // The same timer that stayed idle after the success now runs.
    ASSERT_TRUE(hideTimer->isActive());
    EXPECT_EQ(hideTimer->interval(), ShareLinkStatusListener::failureHideMs);
    // Its time is not waited out here: the timer's end is what hides the bar.
    hideTimer->setInterval(0);
    // Changing the interval of an active QTimer restarts it, so with 0 it fires as soon as
    // waitUntil lets the event loop run.
    EXPECT_TRUE(waitUntil([&] { return !listener.bar(); }));
}

} // namespace
