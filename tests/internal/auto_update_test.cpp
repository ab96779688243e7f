// The update offer: the feed check, the installer's download with its checks, the state holder's
// turns and the dialog.
#include "core/common/localization/localization.h"
#include "core/domain/app_auto_update/app_auto_updater.h"
#include "core/domain/app_auto_update/installer_launcher.h"
#include "core/domain/app_auto_update/installer_verifier.h"
#include "core/presentation/widgets/rounded_button.h"
#include "core/presentation/widgets/rounded_dialog.h"
#include "features/update/app_auto_update_bloc.h"
#include "features/update/app_update_dialog.h"
#include "support/test_support.h"

#include <QtCore/QDir>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

using testing_support::await;
using testing_support::TempFolder;
using testing_support::waitUntil;

namespace {

// A web site on loopback: answers by path, counts what was asked.
class FakeSite
{
public:
    // Without a port number listen() takes a free one, so sites of several tests do not collide.
    // The server lives in the test's thread and answers only while the event loop turns, that is,
    // inside await, waitUntil or qWait.
    FakeSite()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    if (!request.contains("\r\n\r\n"))
                        return;
                    // The second word of the request line: "GET /setup.exe HTTP/1.1" gives
                    // "/setup.exe".
                    const QString path = QString::fromLatin1(request.split(' ').value(1));
                    // Noted before the page is looked up, so requests for pages that do not exist
                    // are counted too.
                    requested.append(path);
                    // A path without an entry in pages is answered with 404 and the body
                    // "missing".
                    const auto [status, body] = pages.value(path, { 404, QByteArray("missing") });
                    socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    // Qt sends what is still buffered before it closes the connection, so the body
                    // is not cut off.
                    socket->disconnectFromHost();
                });
            }
        });
    }

    // The port is known only once the constructor has called listen().
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    // Puts a feed page for one language in place; a second call for that language replaces it.
    // With "en" and "2.12.0" the page /windows2/update/en.txt offers version 2.12.0 with a url
    // ending in /setup.exe on this same site. The installer page is not made here: a test that
    // downloads has to insert it itself.
    void feed(const QString &language, const QString &version)
    {
        pages.insert("/windows2/update/" + language + ".txt",
                     { 200,
                       QStringLiteral(R"({"version":"%1","url":"%2/setup.exe","description":"Faster lists"})")
                           .arg(version, origin())
                           .toUtf8() });
    }

    // Status and body by path, with the leading slash. They are read at each request, so a test
    // may change a page between two requests.
    QHash<QString, std::pair<int, QByteArray>> pages;
    QStringList requested;

private:
    QTcpServer m_server;
};

// Gives the same answer for each file, so a test decides whether an installer passes without
// needing a real one.
class FixedVerifier : public InstallerVerifier
{
public:
    explicit FixedVerifier(bool answer)
        : m_answer(answer)
    { }
    bool verify(const QString &path) override
    {
        verified.append(path);
        return m_answer;
    }
    QStringList verified;

private:
    bool m_answer;
};

// Notes the path instead of starting a program, and reports success. It keeps only a reference to
// the list, so the list has to outlive the launcher and the bloc that holds it.
class RecordingLauncher : public InstallerLauncher
{
public:
    explicit RecordingLauncher(QStringList &launched)
        : m_launched(launched)
    { }
    bool launch(const QString &path) override
    {
        m_launched.append(path);
        return true;
    }

private:
    QStringList &m_launched;
};

// Builds an updater against the fake site. The origin has two empty forms with different meanings:
// a null string, the default, stands for the site's own origin, while "" is passed on as an empty
// origin.
std::shared_ptr<AppAutoUpdater> updater(const FakeSite &site, const QString &downloads, bool verifies,
                                        const QString &language = "en", QString origin = {})
{
    AppAutoUpdater::Settings settings;
    settings.feedOrigin = origin.isNull() ? site.origin() : origin;
    settings.language = language;
    // The version that feeds are compared with; as a number it is 21105.
    settings.runningVersion = QStringLiteral("2.11.5");
    settings.downloadsFolder = downloads;
    // The fake site speaks plain http, so loopback has to be allowed beside https.
    settings.isAllowedUrl = [](const QUrl &url) {
        return url.scheme() == "https" || url.host() == "127.0.0.1";
    };
    // Small enough to test with short bodies: 600 bytes pass, 2000 do not.
    settings.maxInstallerBytes = 1024;
    return std::make_shared<AppAutoUpdater>(settings, std::make_shared<FixedVerifier>(verifies));
}

TEST(AppAutoUpdater, VersionArithmetic)
{
    // The parts weigh 10000, 100 and 1: 2 * 10000 + 11 * 100 + 5 = 21105. A missing third part
    // counts as 0, as in "2.12", and what follows a space is dropped. A single part is not enough
    // for a version.
    EXPECT_EQ(AppAutoUpdater::versionNumber("2.11.5"), 21105);
    EXPECT_EQ(AppAutoUpdater::versionNumber("2.12"), 21200);
    EXPECT_EQ(AppAutoUpdater::versionNumber("2.12.0 beta"), 21200);
    EXPECT_EQ(AppAutoUpdater::versionNumber("2.11.5+347"), std::nullopt); // not a number part
    EXPECT_EQ(AppAutoUpdater::versionNumber("2.1.100"), 20200); // runs into the next part
    EXPECT_EQ(AppAutoUpdater::versionNumber("2"), std::nullopt);
    EXPECT_EQ(AppAutoUpdater::installerFileName("2.12.0 beta"), "QuorvelSetup_2.12.0 beta.exe");
    // The slash and the colon are taken out while dots and spaces stay, so a version from the feed
    // cannot point the file into another folder.
    EXPECT_EQ(AppAutoUpdater::installerFileName("../2.12:0"), "QuorvelSetup_..2.120.exe");
}

TEST(AppAutoUpdater, OffersOnlyANewerVersionAndAsksNothingWithoutAnOrigin)
{
    FakeSite site;
    TempFolder downloads;
    // Against the running 21105: the same number is no offer, 2.11.6 is 21106 and newer, 2.11 is
    // 21100 and older, and "2.12.0 beta" counts as 21200.
    const struct
    {
        const char *feedVersion;
        bool offered;
    } cases[] = { { "2.11.5", false }, { "2.11.6", true }, { "2.11", false }, { "2.12.0 beta", true } };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.feedVersion);
        site.feed("en", test.feedVersion);
        auto check = updater(site, downloads.path(), true);
        const std::optional<AppUpdateData> found = await(check->getNewVersionData());
        EXPECT_EQ(found.has_value(), test.offered);
    }
    // The cases above have filled the list; only after clearing does an empty list prove that
    // nothing was asked.
    site.requested.clear();
    // The site still offers "2.12.0 beta" here, so the missing answer comes from the empty origin
    // and not from the feed.
    EXPECT_EQ(await(updater(site, downloads.path(), true, "en", "")->getNewVersionData()), std::nullopt);
    EXPECT_TRUE(site.requested.isEmpty());
}

TEST(AppAutoUpdater, TheInstallerIsNamedOnlyWhenCompleteAndVerified)
{
    FakeSite site;
    site.feed("en", "2.12.0 beta");
    TempFolder downloads;
    // Hidden files are listed as well, so a partial download left under a hidden name would be
    // noticed.
    const auto files = [&downloads] { return QDir(downloads.path()).entryList(QDir::Files | QDir::Hidden); };

    // A refusing check runs nothing and leaves no file.
    site.pages.insert("/setup.exe", { 200, QByteArray(600, 'x') });
    // Status 200 and 600 bytes are both acceptable, which leaves the verifier's refusal as the
    // only reason to fail.
    auto refused = updater(site, downloads.path(), false);
    // The check has to come first: downloadUpdate() takes no argument and works on the offer found
    // here.
    ASSERT_TRUE(await(refused->getNewVersionData()));
    EXPECT_EQ(await(refused->downloadUpdate()), std::nullopt);
    EXPECT_TRUE(files().isEmpty()) << files().join(',').toStdString();

    // Non-200, too large, no Downloads folder: failed, nothing left.
    for (const auto &[status, size] : { std::pair { 500, 10 }, std::pair { 200, 2000 } }) {
        // Each case fails for one reason: 500 with 10 bytes by its status, 200 with 2000 bytes by
        // the limit of 1024. The verifier would accept both.
        site.pages.insert("/setup.exe", { status, QByteArray(size, 'x') });
        auto failing = updater(site, downloads.path(), true);
        ASSERT_TRUE(await(failing->getNewVersionData()));
        EXPECT_EQ(await(failing->downloadUpdate()), std::nullopt);
        EXPECT_TRUE(files().isEmpty());
    }
    auto nowhere = updater(site, downloads.filePath("missing"), true);
    ASSERT_TRUE(await(nowhere->getNewVersionData()));
    EXPECT_EQ(await(nowhere->downloadUpdate()), std::nullopt);

    site.pages.insert("/setup.exe", { 200, QByteArray(600, 'x') });
    auto accepted = updater(site, downloads.path(), true);
    ASSERT_TRUE(await(accepted->getNewVersionData()));
    const std::optional<QString> path = await(accepted->downloadUpdate());
    ASSERT_TRUE(path);
    // The name is made from the version in the feed; the url's own name, setup.exe, is not used.
    EXPECT_EQ(*path, downloads.filePath("QuorvelSetup_2.12.0 beta.exe"));
    // A single entry shows that no temporary file stays beside the installer.
    EXPECT_EQ(files(), QStringList { "QuorvelSetup_2.12.0 beta.exe" });
    QFile installer(*path);
    ASSERT_TRUE(installer.open(QIODevice::ReadOnly));
    EXPECT_EQ(installer.readAll(), QByteArray(600, 'x'));
}

// The state holder ------------------------------------------------------------------------------

struct UpdateRecorder
{
    FakeSite site;
    TempFolder downloads;
    // Asked through a callback, so a test can change it between two blocs.
    QString language = "de";
    // Plays the part of the stored setting. All blocs of one recorder share it, so a later bloc
    // knows what an earlier one ignored.
    std::optional<QString> ignored;
    bool canInstall = true;
    // Copied into the verifier when an updater is made; changing it afterwards does not reach an
    // updater that already exists.
    bool verifies = true;
    QStringList launched;
    int downloadPages = 0;
    QList<AppAutoUpdateState> states;

    // Makes a bloc whose services all lead back to this recorder. The callbacks hold its address,
    // so the recorder has to outlive the bloc, which the tests ensure by declaring it first.
    // canInstall is copied here and has to be set before the call; language and verifies are read
    // when their callbacks run.
    std::unique_ptr<AppAutoUpdateBloc> bloc()
    {
        AppAutoUpdateBloc::Dependencies services;
        services.languageCode = [this] { return language; };
        services.createUpdater = [this](QString feedLanguage) {
            return updater(site, downloads.path(), verifies, feedLanguage);
        };
        services.ignoredVersion = [this]() -> QCoro::Task<std::optional<QString>> { co_return ignored; };
        services.setIgnoredVersion = [this](QString version) -> QCoro::Task<> {
            ignored = version;
            co_return;
        };
        services.canInstall = canInstall;
        services.launcher = std::make_shared<RecordingLauncher>(launched);
        services.openDownloadPage = [this] { ++downloadPages; };
        auto result = std::make_unique<AppAutoUpdateBloc>(services);
        // Connected before the first event is added, so no state that an event causes is missed.
        result->listen(result.get(), [this](const AppAutoUpdateState &state) { states.append(state); });
        return result;
    }
};

TEST(AppAutoUpdateBloc, OffersTheFeedsVersionUntilItIsIgnored)
{
    UpdateRecorder recorder;
    recorder.site.feed("en", "2.12.0");
    auto first = recorder.bloc();
    first->add(AAUBInitEvent {});
    ASSERT_TRUE(waitUntil([&] { return first->state().newVersionData.has_value(); }));
    // German reads the English feed.
    EXPECT_EQ(recorder.site.requested, QStringList { "/windows2/update/en.txt" });
    first->add(AAUBIgnoreUpdateEvent {});
    ASSERT_TRUE(waitUntil([&] { return recorder.ignored.has_value(); }));
    EXPECT_EQ(recorder.ignored, "2.12.0");
    EXPECT_TRUE(first->state().newVersionData); // the state keeps it

    auto next = recorder.bloc();
    next->add(AAUBInitEvent {});
    // An ignored version changes nothing that could be waited for, so the test waits for the
    // request instead. The short pause after it gives the answer time to arrive and be handled.
    ASSERT_TRUE(waitUntil([&] { return recorder.site.requested.size() == 2; }));
    QTest::qWait(20);
    EXPECT_FALSE(next->state().newVersionData);

    // Only 2.12.0 was ignored, so 2.12.1 is offered again. Both feeds carry it, which makes the
    // requested path the only sign of the language used.
    recorder.site.feed("en", "2.12.1");
    recorder.language = "ru";
    recorder.site.feed("ru", "2.12.1");
    auto later = recorder.bloc();
    later->add(AAUBInitEvent {});
    ASSERT_TRUE(waitUntil([&] { return later->state().newVersionData.has_value(); }));
    EXPECT_EQ(recorder.site.requested.last(), "/windows2/update/ru.txt");
}

TEST(AppAutoUpdateBloc, FailedInstallsShowTheNetworkErrorAndTheDownloadPageInTurn)
{
    UpdateRecorder recorder;
    recorder.site.feed("en", "2.12.0");
    // The download itself would succeed with 100 bytes; each failure below comes from the
    // verifier.
    recorder.site.pages.insert("/setup.exe", { 200, QByteArray(100, 'x') });
    recorder.verifies = false;
    auto bloc = recorder.bloc();
    bloc->add(AAUBInitEvent {});
    ASSERT_TRUE(waitUntil([&] { return bloc->state().newVersionData.has_value(); }));
    // Network error and manual download expected after each attempt. The third pair repeats the
    // first, so the two alternate instead of staying on the download page.
    const std::pair<bool, bool> turns[] = { { true, false }, { false, true }, { true, false } };
    for (const auto &[networkError, manual] : turns) {
        // Cleared so that first() below belongs to this attempt and not to the one before.
        recorder.states.clear();
        bloc->add(AAUBDownloadUpdateEvent {});
        // The bloc is not downloading before it handles the event either, so without the first
        // condition the wait could end at once on the old state.
        ASSERT_TRUE(waitUntil([&] { return !recorder.states.isEmpty() && !bloc->state().isDownloading; }));
        EXPECT_TRUE(recorder.states.first().isDownloading);
        EXPECT_EQ(bloc->state().hasNetworkError, networkError);
        EXPECT_EQ(bloc->state().needsManualDownloading, manual);
    }
    EXPECT_TRUE(recorder.launched.isEmpty());

    // A verified installer is started.
    recorder.verifies = true;
    // The updaters made so far hold a verifier that refuses, so a new bloc is needed to get one
    // that accepts.
    auto good = recorder.bloc();
    good->add(AAUBInitEvent {});
    ASSERT_TRUE(waitUntil([&] { return good->state().newVersionData.has_value(); }));
    good->add(AAUBDownloadUpdateEvent {});
    ASSERT_TRUE(waitUntil([&] { return recorder.launched.size() == 1; }));
    EXPECT_TRUE(recorder.launched.first().endsWith("QuorvelSetup_2.12.0.exe"));
}

TEST(AppAutoUpdateBloc, WhereItCannotInstallTheDownloadPageOpensAndNothingIsFetched)
{
    UpdateRecorder recorder;
    // Set before bloc(), which copies the value.
    recorder.canInstall = false;
    recorder.site.feed("en", "2.12.0");
    auto bloc = recorder.bloc();
    bloc->add(AAUBInitEvent {});
    ASSERT_TRUE(waitUntil([&] { return bloc->state().newVersionData.has_value(); }));
    bloc->add(AAUBDownloadUpdateEvent {});
    ASSERT_TRUE(waitUntil([&] { return recorder.downloadPages == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !bloc->state().isDownloading; }));
    // The feed's url points to /setup.exe, and the site notes requests even for pages it does not
    // have, so an attempted download would show up here.
    EXPECT_FALSE(recorder.site.requested.contains("/setup.exe"));
    EXPECT_FALSE(bloc->state().hasNetworkError);
    EXPECT_TRUE(recorder.launched.isEmpty());
}

TEST(AppUpdateDialog, ShowsTheOfferAndIgnoringStoresTheVersion)
{
    UpdateRecorder recorder;
    recorder.site.feed("en", "2.12.0");
    auto bloc = recorder.bloc();
    bloc->add(AAUBInitEvent {});
    ASSERT_TRUE(waitUntil([&] { return bloc->state().newVersionData.has_value(); }));
    auto *dialog = new AppUpdateDialog(*bloc->state().newVersionData, bloc.get());
    // Declared after the bloc and so destroyed before it: the dialog never holds a pointer to a
    // bloc that is gone.
    RoundedDialog card(AppUpdateDialog::width, dialog);
    card.show();
    // Gives the card time to be laid out and painted before the picture is taken.
    QTest::qWait(50);
    card.grab().save(testing_support::screenshotFolder() + "/update_dialog.png");
    EXPECT_EQ(dialog->installButton()->title(), translate("install_update"));
    QTest::mouseClick(dialog->ignoreButton(), Qt::LeftButton);
    // Nothing is ignored at first, and an empty optional never equals a version, so the wait ends
    // only when the bloc has stored it.
    ASSERT_TRUE(waitUntil([&] { return recorder.ignored == "2.12.0"; }));
}

TEST(AppUpdateDialog, EscapeClosesTheOfferWithoutIgnoringIt)
{
    UpdateRecorder recorder;
    recorder.site.feed("en", "2.12.0");
    auto bloc = recorder.bloc();
    bloc->add(AAUBInitEvent {});
    ASSERT_TRUE(waitUntil([&] { return bloc->state().newVersionData.has_value(); }));
    QWidget window;
    window.resize(900, 700);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The task stays unfinished while the dialog is open, so it is kept and awaited after closing.
    auto shown = showAppUpdateDialog(&window, *bloc->state().newVersionData, bloc.get());
    // Turns null when the dialog is deleted, so the wait below may end with a hidden dialog or
    // with a deleted one.
    QPointer<AppUpdateDialog> dialog;
    ASSERT_TRUE(waitUntil([&] {
        dialog = window.findChild<AppUpdateDialog *>();
        return dialog && dialog->isVisible();
    }));
    // The key goes where a real keyboard would send it; where nothing has the focus, the dialog
    // gets it directly.
    QWidget *focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : dialog.data(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    testing_support::await(std::move(shown));
    EXPECT_FALSE(recorder.ignored.has_value());
}

} // namespace
