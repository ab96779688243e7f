// The first start: the poll, the pager and the way from the onboarding into the daily plan.
#include "core/data/analytics/analytics_manager.h"
#include "core/data/datasource/data_source.h"
#include "core/data/settings/qv_secure_storage.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/data/sync/qv_secure_sync_config.h"
#include "core/domain/util/app_support_directory.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "fake_cloud/fake_cloud_server.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"
#include "features/lists/daily_plan/daily_plan_screen.h"
#include "features/onboarding/intro_pages.h"
#include "features/onboarding/on_boarding_screen.h"
#include "features/onboarding/page_button.h"
#include "features/onboarding/page_dots.h"
#include "features/onboarding/poll_bloc.h"
#include "features/onboarding/poll_page.h"
#include "features/onboarding/poll_switch.h"
#include "internal/app/application.h"
#include "internal/desktop/d_scaffold.h"
#include "internal/service_locator.h"
#include "internal/service_registrations.h"
#include "support/program_services.h"
#include "support/test_support.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtGui/QPixmap>
#include <QtTest/QTest>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// A credential store that cannot be reached, as on a desktop without a keyring.
class UnavailableSecureStorage : public QvSecureStorage
{
public:
    // The co_return after the throw is never reached, but it makes the function a coroutine. The
    // exception is therefore kept in the task and comes out where the caller awaits it, not at the
    // call.
    QCoro::Task<std::optional<QString>> read(QString) override
    {
        throw std::runtime_error("no credential store");
        co_return std::nullopt;
    }
    // A coroutine for the same reason as read, so a failed write also reaches the caller through
    // the await.
    QCoro::Task<> write(QString, std::optional<QString>) override
    {
        throw std::runtime_error("no credential store");
        co_return;
    }
};

// Element by element (the list's own comparison hands an empty list's null data to memcmp).
bool sameOptions(const QList<int> &a, const QList<int> &b)
{
    // The sizes have to be compared first, because std::equal takes the length from the first list
    // and would read past the end of a shorter second one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

TEST(PollTest, ChoicesStaySortedAndTheButtonFollowsThem)
{
    PollBloc bloc;
    int continued = 0;
    PollPage page(&bloc, [&] { ++continued; });
    page.resize(900, 700);
    page.show();
    const QList<PollSwitch *> rows = page.switches();
    // Asserted because the steps below index the rows directly.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_FALSE(page.button()->isButtonEnabled());

    // Each step clicks one row and builds on the selection before it. Row 4 gives {4}, row 1 then
    // gives {1, 4} in sorted order and not in click order, row 1 again leaves {4}, and row 4 again
    // empties the list.
    const struct
    {
        int row;
        QList<int> selected;
    } steps[] = { { 4, { 4 } }, { 1, { 1, 4 } }, { 1, { 4 } }, { 4, {} } };
    for (const auto &step : steps) {
        QTest::mouseClick(rows[step.row], Qt::LeftButton);
        // The click reaches the state through the bloc's event, so the result is awaited. A
        // failure ends the test, as the later steps would start from a wrong selection.
        ASSERT_TRUE(waitUntil([&] { return sameOptions(bloc.state().selectedOptions, step.selected); }))
            << bloc.state().toString().toStdString();
        EXPECT_EQ(bloc.state().canContinue, !step.selected.isEmpty());
        EXPECT_EQ(page.button()->isButtonEnabled(), !step.selected.isEmpty());
        EXPECT_EQ(rows[step.row]->isOn(), step.selected.contains(step.row));
    }
    // The last step left nothing selected, so pressing the disabled button must not continue.
    page.button()->press();
    EXPECT_EQ(continued, 0);

    // Space on a focused row toggles it, Enter on the button presses it.
    rows[2]->setFocus();
    QTest::keyClick(rows[2], Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return sameOptions(bloc.state().selectedOptions, { 2 }); }));
    QTest::keyClick(page.button(), Qt::Key_Return);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(bloc.state().toString(), QStringLiteral("PollState(selectedOptions: [2], canContinue: true)"));
    // Only the event's text is tested here; the event isn't sent to the bloc.
    EXPECT_EQ(PToggleOptionEvent { 3 }.toString(), QStringLiteral("PollEvent.toggleOption(index: 3)"));
}

TEST(OnBoardingScreenTest, KeysAndBackRequestsMoveBetweenPagesButNeverPastTheEnds)
{
    OnBoardingScreen screen({});
    screen.resize(1000, 700);
    screen.show();
    // The current page number alone doesn't show that the slide has ended, so the page must also
    // have arrived at x 0. Without this the next key could fall into a running slide.
    const auto settled = [&](int page) {
        return waitUntil([&] { return screen.currentPage() == page && screen.page(page)->x() == 0; });
    };
    QTest::keyClick(&screen, Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(settled(0)) << "a back request on the first page does nothing";
    EXPECT_TRUE(screen.isVisible());
    QTest::keyClick(&screen, Qt::Key_Left);
    EXPECT_TRUE(settled(0));

    for (int page = 1; page <= 3; ++page) {
        // The focus may move to a widget on the new page, so the key goes to whatever holds it, as
        // a real key press would. The screen itself is the fallback when nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &screen, Qt::Key_Right);
        EXPECT_TRUE(settled(page));
    }
    // On the time tracker's page the focus is on its button; a back request leaves it for the page before.
    ASSERT_TRUE(
        waitUntil([&] { return qobject_cast<PageButton *>(QApplication::focusWidget()) != nullptr; }));
    // Alt+Left has to work as a back request even while the page's button holds the focus, and the
    // mouse's back button below does the same.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(settled(2));
    QTest::mouseClick(&screen, Qt::BackButton, {}, QPoint(500, 300));
    EXPECT_TRUE(settled(1));

    // Enter on the page's button moves on; the last page stays the last.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(settled(2));
    // There are five pages, 0 to 4, so a target of 9 has to be cut down to 4.
    screen.animateToPage(9);
    EXPECT_TRUE(settled(4));
    QTest::keyClick(&screen, Qt::Key_Right);
    EXPECT_TRUE(settled(4));
}

TEST(OnBoardingScreenTest, APageSlidesOver350MsAndFollowsADrag)
{
    OnBoardingScreen screen({});
    screen.resize(1000, 700);
    screen.show();
    QElapsedTimer clock;
    clock.start();
    screen.nextPage();
    ASSERT_TRUE(waitUntil([&] { return screen.page(1)->x() == 0; }));
    // The slide must not finish early; the 30 ms allow for the coarseness of timers.
    EXPECT_GE(clock.elapsed(), OnBoardingScreen::slideMs - 30);

    // A drag to the left by half a page turns to the next page; a short one springs back.
    const auto drag = [&](int dx) {
        // Sends a press, five evenly spaced moves and a release. With dx = -500 the moves lie at
        // -100, -200 and so on to -500, so the last one is already at the point of release.
        const QPoint start(500, 60);
        QTest::mousePress(&screen, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 5; ++step) {
            // A move changes no button, so the event's own button is empty while the left one is
            // reported as held. Without the held button it would be a plain hover and not a drag.
            QMouseEvent move(QEvent::MouseMove, start + QPoint(dx * step / 5, 0),
                             screen.mapToGlobal(start + QPoint(dx * step / 5, 0)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&screen, &move);
        }
        QTest::mouseRelease(&screen, Qt::LeftButton, {}, start + QPoint(dx, 0));
    };
    // The screen is 1000 wide and stands on page 1, so -500 is half a page and leads to page 2.
    // Then 60 to the right is too short and page 2 comes back, while 400 to the right is enough to
    // return to page 1.
    drag(-500);
    EXPECT_TRUE(waitUntil([&] { return screen.currentPage() == 2 && screen.page(2)->x() == 0; }));
    drag(60);
    EXPECT_TRUE(waitUntil([&] { return screen.currentPage() == 2 && screen.page(2)->x() == 0; }));
    drag(400);
    EXPECT_TRUE(waitUntil([&] { return screen.currentPage() == 1 && screen.page(1)->x() == 0; }));
}

TEST(OnBoardingPicturesTest, EveryPageHasItsOwnSmallPictureInBothLanguagesAndThemes)
{
    // Holds the Russian and English pictures met so far, for comparing each new one with all of
    // them.
    QList<QImage> seen;
    for (const char *name : { "list", "organize_anything", "time_tracker", "ai_desktop" }) {
        for (const bool dark : { true, false }) {
            for (const char *locale : { "ru", "en", "de", "pt_BR" }) {
                const QString path =
                    IntroPage::picturePath(QString::fromLatin1(name), QString::fromLatin1(locale), dark);
                SCOPED_TRACE(path.toStdString());
                const QString ending = QLatin1String(locale) == QLatin1String("ru") ? "_ru" : "_en";
                // Languages other than Russian share the English picture, and only the light theme
                // adds a suffix. So "ru" in dark ends in _ru.png, and "de" in light ends in
                // _en_light.png.
                EXPECT_TRUE(path.endsWith(ending + (dark ? QString() : QStringLiteral("_light")) + ".png"));
                const QImage picture(path);
                ASSERT_FALSE(picture.isNull());
                EXPECT_LT(QFileInfo(path).size(), 100 * 1024);
                // Each page, language and theme has a picture of its own.
                if (QLatin1String(locale) == QLatin1String("ru") ||
                    QLatin1String(locale) == QLatin1String("en")) {
                    // German and Portuguese are left out because they lead to the English pictures
                    // again and would match one already seen. That leaves 4 names, 2 themes and 2
                    // languages, which makes 16 different pictures.
                    for (const QImage &other : std::as_const(seen))
                        EXPECT_NE(picture, other);
                    seen.append(picture);
                }
            }
        }
    }
    EXPECT_FALSE(QPixmap(QStringLiteral(":/assets/images/onboarding/ai_back_desktop.png")).isNull());
}

// The application of a first start over the "test" services, with real settings and database in a
// temporary folder and the usage events going to a fake events service.
class FirstStartTest : public ::testing::TestWithParam<bool>
{
protected:
    // The order matters. The server's address and the folder override are in place before the
    // services are set up, and this test's own registrations come after the standard ones so that
    // they take their place.
    void SetUp() override
    {
        server = std::make_unique<fake_cloud::FakeCloudServer>();
        ASSERT_TRUE(server->start());
        qputenv("QV_EVENTS_ORIGIN", server->origin().toUtf8());
        qputenv("QV_ALLOW_LOOPBACK_HTTP", "1");
        setAppSupportDirectoryOverride(folder.path());
        ServiceLocator::instance().reset();
        configureDependencies(QStringLiteral("test"));
        settings = std::make_shared<SpAppSettings>(folder.path());
        await(settings->init());
        // Registered before the data source is located, so that services created from here on get
        // this test's settings.
        ServiceLocator::instance().registerSingleton<AppSettings>(settings);
        dataSource = locate<DataSource>();
        await(dataSource->init());
        // The second run of each test replaces the sync configuration by one whose secure storage
        // throws on every access. The first start has to go through all the same.
        if (GetParam()) {
            // The factory keeps a pointer to the fixture and reads the data source when it is
            // called, so the locator has to be reset before the fixture goes away.
            ServiceLocator::instance().registerFactory<SyncConfig>([this] {
                return std::make_shared<QVSecureSyncConfig>(dataSource,
                                                            std::make_shared<UnavailableSecureStorage>());
            });
        }
        // The usage events read the settings of this test.
        auto analytics =
            std::make_shared<AnalyticsManager>(settings, locate<SyncConfig>(), QStringLiteral("2.11.5"));
        ServiceLocator::instance().registerSingleton<AnalyticsManager>(analytics);
        await(analytics->init());
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        // Attached to the window, which owns it; start() adds the application to it.
        new QVBoxLayout(window.get());
        window->layout()->setContentsMargins(0, 0, 0, 0);
    }

    void TearDown() override
    {
        await(settings->setValue(AppSettingKeys::aiPersonalityIndex, 0));
        QCoreApplication::processEvents();
        // The application is a child of the window, so it is closed first, while the state holders
        // of its screens can still be collected.
        closeApplication();
        window.reset();
        // The daily plan's state holders finish their reads before the database closes. (Those
        // asked to go outside any event loop are deleted here, as no loop returns to.)
        EXPECT_TRUE(testing_support::waitUntil([this] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return std::all_of(closing.begin(), closing.end(),
                               [](const auto &bloc) { return bloc.isNull(); });
        }));
        // Has to come after the wait above, since a state holder that is still reading would
        // otherwise lose its database.
        await(dataSource->close());
        ServiceLocator::instance().reset();
        setAppSupportDirectoryOverride(QString());
        server.reset();
        qunsetenv("QV_EVENTS_ORIGIN");
        qunsetenv("QV_ALLOW_LOOPBACK_HTTP");
    }

    // Notes the state holders of the daily plan screens before deleting the application, because
    // the screens can't be found afterwards. The pointers turn null once the objects are gone,
    // which is what the teardown waits for.
    void closeApplication()
    {
        // Empty before the first start and again after each deletion, so calling this twice does
        // no harm.
        if (!application)
            return;
        for (DailyPlanScreen *screen : application->findChildren<DailyPlanScreen *>())
            if (screen->bloc())
                closing.append(screen->bloc());
        delete application;
    }

    // Each call stands for one start of the program and deletes the application of the one before.
    // References to the earlier application or its widgets are invalid afterwards.
    Application &start()
    {
        closeApplication();
        // Read from the stored settings each time, so a second start sees what the first one
        // wrote.
        const bool needsShowOnboarding = await(settings->value(AppSettingKeys::needsShowOnboarding));
        application = new Application(testing_support::programFeatures(), std::nullopt, needsShowOnboarding,
                                      window.get());
        window->layout()->addWidget(application);
        application->show();
        window->show();
        return *application;
    }

    QString location() const { return application->router()->location(); }

    std::unique_ptr<fake_cloud::FakeCloudServer> server;
    testing_support::TempFolder folder;
    std::shared_ptr<SpAppSettings> settings;
    std::shared_ptr<DataSource> dataSource;
    std::unique_ptr<QWidget> window;
    // The window owns the application, and this pointer only watches it: it becomes null on
    // deletion, so it can't be left dangling between two starts.
    QPointer<Application> application;
    // State holders that may outlive their screens, gathered over all the starts of a test.
    QList<QPointer<QObject>> closing;
};

// Jumps over the poll to the last page, finishes there, and then starts the program again to see
// that the end of the onboarding was stored.
TEST_P(FirstStartTest, TheDotsToTheLastPageThenItsButtonOpenTheDailyPlanWithItsChrome)
{
    Application &app = start();
    DScaffold *scaffold = app.findChild<DScaffold *>();
    ASSERT_TRUE(scaffold);
    EXPECT_EQ(location(), QStringLiteral("/onboarding"));
    OnBoardingScreen *screen = nullptr;
    // The wait also fills in the screen pointer, since the screen may not exist yet when start()
    // returns.
    ASSERT_TRUE(
        waitUntil([&] { return (screen = app.findChild<OnBoardingScreen *>()) && screen->isVisible(); }));
    EXPECT_FALSE(scaffold->isChromeShown());

    // Dots count from 0 like the pages, so 4 is the last of the five.
    QTest::mouseClick(screen->dots(), Qt::LeftButton, {}, screen->dots()->dotCenter(4));
    ASSERT_TRUE(waitUntil([&] { return screen->currentPage() == 4 && screen->page(4)->x() == 0; }));
    auto *lastPage = qobject_cast<IntroPage *>(screen->page(4));
    ASSERT_TRUE(lastPage);
    QTest::keyClick(lastPage->button(), Qt::Key_Return);

    // The route changes only after the button's work is under way, so the test waits for it before
    // it looks at the chrome and the settings.
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/daily_plan"); }));
    EXPECT_TRUE(waitUntil([&] { return scaffold->isChromeShown(); }));
    EXPECT_FALSE(await(settings->value(AppSettingKeys::needsShowOnboarding)));
    // Both times are filled in at the end of the onboarding, so neither announcement counts as
    // having no earlier time on the next start. The writes may still be running here, hence the
    // wait.
    EXPECT_TRUE(waitUntil([&] {
        return await(settings->value(AppSettingKeys::lastTelegramBotTime)).has_value() &&
            await(settings->value(AppSettingKeys::lastTeamWorkBannerTime)).has_value();
    }));
    // The event travels over HTTP to the fake server and may arrive after the route has changed.
    ASSERT_TRUE(waitUntil([&] { return !server->events().isEmpty(); }));
    const QJsonObject event = server->events().first();
    EXPECT_EQ(event.value("event_details").toObject().value("chosen_options").toArray(), QJsonArray());

    // The next start opens the daily plan, with its chrome.
    Application &next = start();
    // From here on app, scaffold and screen refer to deleted objects; only the new application may
    // be used.
    EXPECT_EQ(location(), QStringLiteral("/daily_plan"));
    EXPECT_TRUE(next.findChild<DScaffold *>()->isChromeShown());
}

// Runs the test twice, with false for the ordinary configuration and true for the unreachable
// credential store. The function turns the flag into a readable suffix for the test's name.
INSTANTIATE_TEST_SUITE_P(CredentialStore, FirstStartTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Unavailable" : "InMemory"; });

} // namespace
