// The application's root: themes, the desktop frame over the router, the Ctrl+N shortcut and the
// first screen.
#include "application_fixture.h"
#include "core/common/localization/localization.h"
#include "core/data/api/api_exceptions.h"
#include "core/data/settings/preferences_theme_mode_store.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/desktop/d_status_bar.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/branch_navigator.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/navigation_shell.h"
#include "core/presentation/widgets/lists/pull_to_refresh_source.h"
#include "core/presentation/widgets/lists/qv_refresh_indicator.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/widget_environment.h"
#include "internal/app/adaptive_theme.h"
#include "internal/app/program_application.h"
#include "internal/app_routes.h"
#include "internal/desktop/create_button.h"
#include "internal/desktop/d_app_bar.h"
#include "internal/desktop/d_scaffold.h"
#include "internal/desktop/d_side_bar.h"
#include "internal/root_view.h"
#include "sync_fakes.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// Starts the whole application widget in a test window and judges it by what the user or other
// widgets would see: palette colours, the current route, the frame's bars, the dialogs answered.
// Most tests start it with show(), handing over a theme mode and the onboarding flag, and call
// closeApplication() before a second start within the same test. Blocs, the router and the theme
// change through the event loop, so a test polls with waitUntil or finishes a task with await
// before it takes the next step. The last test builds the RootView itself, after registering fake
// sync services.
QColor pageColor(const QWidget &widget)
{
    return widget.palette().color(QPalette::Window);
}

TEST_F(ApplicationTest, TheDarkThemeUntilTheUserChoosesAnotherThenTheChoiceIsKept)
{
    Application &app = show();
    EXPECT_TRUE(app.theme().isDark());
    EXPECT_TRUE(waitUntil([&] { return pageColor(app) == AppThemes::dark().scaffoldBackgroundColor; }));

    // The colours move from one theme to the other over 200 ms.
    QElapsedTimer clock;
    // Started before the mode is set, so the measured time covers the whole transition and not
    // just what is left after the await.
    clock.start();
    await(app.theme().setMode(ThemeMode::light));
    EXPECT_FALSE(app.theme().isDark());
    QList<QColor> frames;
    // Each signal adds the colour the holder has at that moment, so the list holds the in-between
    // themes as well as the final one.
    QObject::connect(&app.theme().holder(), &ThemeHolder::themeChanged, &app,
                     [&] { frames.append(app.theme().holder().theme().scaffoldBackgroundColor); });
    ASSERT_TRUE(waitUntil([&] { return pageColor(app) == AppThemes::light().scaffoldBackgroundColor; }));
    // The 20 ms leave room for a timer that fires a little early: of a transition of 200 ms, 180
    // ms are enough.
    EXPECT_GE(clock.elapsed(), AdaptiveTheme::transitionMs - 20);
    // A direct jump to the light theme would give a single frame. The assertion also guards
    // first() below, which needs a list that is not empty.
    ASSERT_GE(frames.size(), 2);
    // The first frame has to lie strictly between both backgrounds; a jump would make it equal to
    // the light one and fail the second comparison.
    EXPECT_GT(frames.first().lightness(), AppThemes::dark().scaffoldBackgroundColor.lightness());
    EXPECT_LT(frames.first().lightness(), AppThemes::light().scaffoldBackgroundColor.lightness());
    EXPECT_EQ(app.theme().holder().theme().appColors, AppThemes::light().appColors);

    // A new store object is asked instead of the running theme, so the answer comes from what was
    // saved.
    EXPECT_EQ(await(PreferencesThemeModeStore().savedThemeMode()), ThemeMode::light);
    await(app.theme().setMode(ThemeMode::dark));
    EXPECT_TRUE(waitUntil([&] { return pageColor(app) == AppThemes::dark().scaffoldBackgroundColor; }));
    EXPECT_EQ(await(PreferencesThemeModeStore().savedThemeMode()), ThemeMode::dark);
}

TEST_F(ApplicationTest, ASavedModeIsTheFirstTheme)
{
    // For the system mode the expected value is asked of the platform, so the case holds on a
    // light desktop as well as on a dark one.
    const struct
    {
        ThemeMode mode;
        bool dark;
    } cases[] = { { ThemeMode::light, false },
                  { ThemeMode::dark, true },
                  { ThemeMode::system, AdaptiveTheme::systemPrefersDark() } };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.mode));
        // The mode is an argument of the start, so each case needs an application of its own.
        closeApplication();
        Application &app = show(c.mode);
        EXPECT_EQ(app.theme().isDark(), c.dark);
        EXPECT_EQ(app.theme().holder().theme().isDark(), c.dark);
        // The lookup from a widget has to arrive at the same theme as the holder itself.
        EXPECT_EQ(ThemeHolder::of(&app).isDark(), c.dark);
    }
}

TEST_F(ApplicationTest, CtrlNOpensTheCreationMenuOfTheCurrentRouteWhereverTheFocusIs)
{
    QStringList opened;
    // The opener is set for the whole class, not for one button. It notes the route instead of
    // opening a menu.
    CreateButton::setMenuOpener([&opened](QWidget *, const QString &location) { opened.append(location); });
    // The field stands in the window beside the application, not inside it, so a shortcut that
    // works from here does not depend on focus within the application.
    auto *field = new QLineEdit;
    window->layout()->addWidget(field);

    // During the onboarding there is no app bar, so no create button: nothing happens.
    show(std::nullopt, true);
    QApplication::setActiveWindow(window.get());
    // Qt delivers shortcuts to the active window only; without this wait the empty list below
    // would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(opened.isEmpty());

    // Once the onboarding is done, the app bar's create button opens the current route's menu.
    await(settings->setValue(AppSettingKeys::needsShowOnboarding, false));
    closeApplication();
    Application &app = show();
    // The navigation state follows the router with a delay; a key pressed too early could find
    // another route, or no button yet.
    ASSERT_TRUE(
        waitUntil([&] { return app.providers().read<NavigationBloc>()->state().location == "/daily_plan"; }));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_N, Qt::ControlModifier);
    // Exactly one entry: the press during the onboarding left nothing behind, and this one opened
    // the menu once.
    EXPECT_EQ(opened, QStringList { "/daily_plan" });
    QTest::keyClick(field, Qt::Key_N); // a plain N is typed
    EXPECT_EQ(opened.size(), 1);
    // Only the plain key reached the field as text; both presses with Ctrl left it empty.
    EXPECT_EQ(field->text(), QStringLiteral("n"));
    // The recording opener refers to the local list, which ends with this test, so it must not
    // stay set.
    CreateButton::setMenuOpener({});
}

TEST_F(ApplicationTest, TheFirstScreenFollowsTheOnboardingFlag)
{
    // A first start: the onboarding, without the desktop chrome.
    Application &first = show(std::nullopt, true);
    AppBloc *bloc = first.providers().read<AppBloc>();
    ASSERT_TRUE(waitUntil([&] { return bloc->state().needsShowOnboarding; }));
    EXPECT_EQ(first.router()->location(), QStringLiteral("/onboarding"));
    EXPECT_FALSE(first.scaffold()->isChromeShown());
    // The bars are null, not just hidden: one existing bar makes the whole expression true and
    // fails the check.
    EXPECT_FALSE(first.scaffold()->sideBar() || first.scaffold()->appBar() || first.scaffold()->statusBar());
    EXPECT_TRUE(first.router()->shell()->isVisibleTo(window.get()));

    // The end of the onboarding brings the chrome.
    await(settings->setValue(AppSettingKeys::needsShowOnboarding, false));
    // The event carries no value, so the flag has to be stored before it is sent.
    bloc->add(AppEvent::settingsChanged());
    EXPECT_TRUE(waitUntil([&] { return first.scaffold()->isChromeShown(); }));

    // Later starts: the daily plan inside the frame with side bar, app bar and status bar.
    closeApplication();
    Application &app = show();
    EXPECT_EQ(app.router()->location(), QStringLiteral("/daily_plan"));
    ASSERT_TRUE(app.scaffold()->isChromeShown());
    // Asserted because the side bar is dereferenced for the picture below.
    ASSERT_TRUE(app.scaffold()->sideBar() && app.scaffold()->appBar() && app.scaffold()->statusBar());
    EXPECT_TRUE(app.router()->shell()->isVisibleTo(window.get()));
    // The picture is an extra: where the window is never exposed, the test passes without it.
    if (QTest::qWaitForWindowExposed(window.get()) &&
        waitUntil([&] { return app.scaffold()->sideBar()->isVisible(); }))
        window->grab().save(testing_support::screenshotFolder() + QStringLiteral("/application_dark.png"));
}

TEST_F(ApplicationTest, TheAppWideStateHoldersAreMadeOnceAndTheLogoutResetsTheTreeBranches)
{
    Application &app = show();
    AppBloc *bloc = app.providers().read<AppBloc>();
    EXPECT_EQ(app.providers().read<AppBloc>(), bloc);
    // Code that starts from the service locator reaches the same providers as the widgets do.
    EXPECT_EQ(locate<ProgramApplication>()->providers(), &app.providers());
    // The widgets of the application find the app-wide navigation, which follows the router.
    NavigationBloc *navigation = app.providers().read<NavigationBloc>();
    EXPECT_EQ(navigation->router(), app.router());
    EXPECT_EQ(WidgetEnvironment::of(app.router()->navigatorContext()).navigation, navigation);

    AppRouter *router = app.router();
    router->go(QStringLiteral("/contexts"));
    // The branch now holds its root page and the pushed one, depth 2, which gives the logout
    // something to take back to 1. The result is kept but not awaited; the depth tells when the
    // page is there.
    auto pushed = router->push(QStringLiteral("/context/c1/1"));
    ASSERT_TRUE(waitUntil([&] { return router->navigator(AppRoutes::contextsBranch)->depth() == 2; }));

    bloc->add(AppEvent::emailChanged(QStringLiteral("user@example.org")));
    ASSERT_TRUE(waitUntil([&] { return bloc->state().email.has_value(); }));
    bloc->add(AppEvent::logout(false));
    EXPECT_TRUE(waitUntil([&] { return router->navigator(AppRoutes::contextsBranch)->depth() == 1; }));
}

TEST_F(ApplicationTest, TheStatusBarAndAPullStartRunsWhoseFailuresAreShown)
{
    auto sync = std::make_shared<FakeSyncRunner>();
    // Both fakes are registered before the application is made, so that a lookup during its start
    // finds them.
    ServiceLocator::instance().registerSingleton<SyncRunner>(sync);
    ServiceLocator::instance().registerSingleton<SyncConfig>(std::make_shared<FakeSyncConfig>());
    auto *root = new RootView(window.get());
    window->layout()->addWidget(root);
    application = root->showApplication(std::nullopt, false);
    window->show();
    AppBloc *bloc = application->providers().read<AppBloc>();
    // The first run comes from the start itself, without any click. Both conditions are needed:
    // the count shows that a run ended, the state that the bloc is ready for the next.
    ASSERT_TRUE(waitUntil([&] { return sync->finishedRuns == 1 && !bloc->state().isSyncActive; }));
    PullToRefreshSource *source = WidgetEnvironment::of(root).refresh.get();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(waitUntil([&] { return source->isSignedIn(); }));
    // The lists of the application find that source in the environment of the window they stand in.
    const QList<QVRefreshIndicator *> indicators = application->findChildren<QVRefreshIndicator *>();
    ASSERT_FALSE(indicators.isEmpty());
    for (QVRefreshIndicator *indicator : indicators)
        EXPECT_EQ(WidgetEnvironment::of(indicator).refresh.get(), source);

    sync->failure = [] { throw NetworkErrorException(503); };
    // Armed before the click, so the dialog is answered as soon as it appears. One arming serves
    // one dialog, which is why the pull below arms it again.
    MessageDialogTestSeam::answerNextWithButton(0);
    DStatusBar *statusBar = application->scaffold()->statusBar();
    QTest::mouseClick(statusBar, Qt::LeftButton, {}, statusBar->rect().center());
    ASSERT_TRUE(waitUntil([&] { return sync->finishedRuns == 2 && !bloc->state().isSyncActive; }));
    // The seam disarms when it has answered, so this is the moment from which lastAnswered()
    // describes the dialog of this run.
    EXPECT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->title, translate("network_error_title") + " 503");

    MessageDialogTestSeam::answerNextWithButton(0);
    await(source->refresh());
    EXPECT_EQ(sync->finishedRuns, 3);
    EXPECT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    // One entry for each run in order: true for the run at the start, false for the click and for
    // the pull.
    EXPECT_EQ(sync->serverTimeRequests, QList<bool>({ true, false, false }));
    MessageDialogTestSeam::clear();
}

} // namespace
