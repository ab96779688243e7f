// The application's root: themes, the Ctrl+N shortcut and the first screen.
#include "application_fixture.h"
#include "core/common/localization/localization.h"
#include "core/presentation/app/adaptive_theme.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app/placeholder_shell.h"
#include "core/presentation/app/shell_content.h"
#include "core/presentation/app/theme_mode_store.h"
#include "core/presentation/app_bloc/app_bloc.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// A routed shell with an app bar whose create button opens a menu.
class FakeShell : public QWidget, public ShellContent
{
public:
    // The field gives the tests a text input that can hold the focus inside the shell.
    FakeShell()
        : field(new QLineEdit(this))
    { }

    void openCreationMenu() override { ++creationMenus; }
    void handleLogout() override { ++logouts; }
    void goTo(const QString &location) override { locations.append(location); }

    QLineEdit *field;
    int creationMenus = 0;
    int logouts = 0;
    QStringList locations;
};

QColor pageColor(const QWidget &widget)
{
    // The page background is read from the widget's own palette, so the tests see the colour that
    // has reached the widget and not just the current theme.
    return widget.palette().color(QPalette::Window);
}

TEST_F(ApplicationTest, TheDarkThemeUntilTheUserChoosesAnotherThenTheChoiceIsKept)
{
    Application &app = show();
    EXPECT_TRUE(app.theme().isDark());
    EXPECT_TRUE(waitUntil([&] { return pageColor(app) == AppThemes::dark().scaffoldBackgroundColor; }));

    // The colours move from one theme to the other over 200 ms.
    QElapsedTimer clock;
    // Started before the mode changes, so the measured time covers the whole transition.
    clock.start();
    await(app.theme().setMode(ThemeMode::light));
    EXPECT_FALSE(app.theme().isDark());
    QList<QColor> frames;
    // With app as the context the connection ends when app is deleted, which TearDown does before
    // it sets the theme again.
    QObject::connect(&ThemeHolder::instance(), &ThemeHolder::themeChanged, &app,
                     [&] { frames.append(ThemeHolder::current().scaffoldBackgroundColor); });
    ASSERT_TRUE(waitUntil([&] { return pageColor(app) == AppThemes::light().scaffoldBackgroundColor; }));
    // Allows 20 ms for timer inaccuracy: with a transition of 200 ms, 180 ms is enough.
    EXPECT_GE(clock.elapsed(), AdaptiveTheme::transitionMs - 20);
    ASSERT_GE(frames.size(), 2);
    // The first recorded colour must lie strictly between the two themes, which rules out a jump
    // straight to the light one.
    EXPECT_GT(frames.first().lightness(), AppThemes::dark().scaffoldBackgroundColor.lightness());
    EXPECT_LT(frames.first().lightness(), AppThemes::light().scaffoldBackgroundColor.lightness());
    EXPECT_EQ(ThemeHolder::current().appColors, AppThemes::light().appColors);

    // A newly made store has to find the mode, so the choice must have been saved outside the
    // running application's theme object.
    EXPECT_EQ(await(ThemeModeStore().savedThemeMode()), ThemeMode::light);
    await(app.theme().setMode(ThemeMode::dark));
    EXPECT_TRUE(waitUntil([&] { return pageColor(app) == AppThemes::dark().scaffoldBackgroundColor; }));
    EXPECT_EQ(await(ThemeModeStore().savedThemeMode()), ThemeMode::dark);
}

TEST_F(ApplicationTest, ASavedModeIsTheFirstTheme)
{
    // The system row takes its expectation from the machine, so it holds on a light and on a dark
    // desktop.
    const struct
    {
        ThemeMode mode;
        bool dark;
    } cases[] = { { ThemeMode::light, false },
                  { ThemeMode::dark, true },
                  { ThemeMode::system, AdaptiveTheme::systemPrefersDark() } };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.mode));
        // The window is kept between rounds, so the old application must go before show adds
        // another to the layout. Deleting it clears the QPointer, and on the first round the
        // pointer is null, which delete accepts.
        delete application;
        Application &app = show(c.mode);
        EXPECT_EQ(app.theme().isDark(), c.dark);
        // The theme is checked in the application and in the process-wide holder, since both must
        // start from the saved mode.
        EXPECT_EQ(ThemeHolder::current().isDark(), c.dark);
    }
}

TEST_F(ApplicationTest, CtrlNOpensTheCreationMenuOfTheShellWhereverTheFocusIs)
{
    Application &app = show();
    // The placeholder has no create button: nothing happens.
    QTest::keyClick(&app, Qt::Key_N, Qt::ControlModifier);

    auto *shell = new FakeShell;
    app.setShell(shell);
    QApplication::setActiveWindow(window.get());
    // A widget gets the keyboard focus only in an active window, so this wait has to come before
    // setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    shell->field->setFocus();
    // Sent to the line edit and not to the application, so the count rises only if the shortcut
    // also works while a text field has the focus.
    QTest::keyClick(shell->field, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(shell->creationMenus, 1);
    QTest::keyClick(shell->field, Qt::Key_N); // a plain N is typed
    EXPECT_EQ(shell->creationMenus, 1);
    EXPECT_EQ(shell->field->text(), QStringLiteral("n"));
}

TEST_F(ApplicationTest, TheFirstScreenFollowsTheOnboardingFlag)
{
    for (const bool onboarding : { true, false }) {
        delete application;
        Application &app = show(std::nullopt, onboarding);
        const auto *placeholder = qobject_cast<PlaceholderShell *>(app.shell());
        ASSERT_NE(placeholder, nullptr);
        // With the flag set the placeholder carries the "coming_soon" title, otherwise that of the
        // daily plan.
        EXPECT_EQ(placeholder->title(), translate(onboarding ? "coming_soon" : "daily_plan_title"));
    }
}

TEST_F(ApplicationTest, TheAppWideStateHolderIsMadeOnceAndSignsOutThroughTheShell)
{
    Application &app = show();
    auto *shell = new FakeShell;
    app.setShell(shell);
    AppBloc *bloc = app.providers().read<AppBloc>();
    // A second read must return the same pointer, or parts of the application would work on
    // separate states.
    EXPECT_EQ(app.providers().read<AppBloc>(), bloc);
    EXPECT_EQ(AppProviders::current(), &app.providers());

    bloc->add(AppEvent::emailChanged(QStringLiteral("user@example.org")));
    // Events are handled asynchronously, so the test waits for the address to reach the state
    // before it adds the logout.
    ASSERT_TRUE(waitUntil([&] { return bloc->state().email.has_value(); }));
    bloc->add(AppEvent::logout(false));
    // The test never hands the shell to the bloc, so the logout has to reach it by way of the
    // application.
    EXPECT_TRUE(waitUntil([&] { return shell->logouts == 1; }));
}

} // namespace
