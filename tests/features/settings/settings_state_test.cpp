// What the settings screens tell the app-wide state, the sync switch, and the colour theme.
#include "core/common/localization/localization.h"
#include "core/data/settings/preferences_theme_mode_store.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/data/settings/test_device_settings.h"
#include "core/data/sync/config_table.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/domain/sync/sync_runner.h"
#include "core/domain/util/date_time_formatter.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/desktop/d_status_bar.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/settings/segmented_switcher.h"
#include "core/presentation/widgets/settings/settings_item_field.h"
#include "core/presentation/widgets/settings/toggle_switcher.h"
#include "features/settings/app_language_screen.h"
#include "features/settings/color_theme_settings_bloc.h"
#include "features/settings/color_theme_settings_screen.h"
#include "features/settings/data_display_options_bloc.h"
#include "features/settings/data_display_options_screen.h"
#include "features/settings/sync_settings_bloc.h"
#include "features/settings/sync_settings_screen.h"
#include "internal/app/adaptive_theme.h"
#include "internal/app/system_color_scheme.h"
#include "support/test_support.h"

#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// Keeps the synchronisation settings in memory. A key that was not written gives an invalid
// QVariant, and tests look into values directly to tell "not stored" from "stored as off".
class MemoryConfigTable : public ConfigTable
{
public:
    QCoro::Task<QVariant> getConfigValue(QString key) override { co_return values.value(key); }
    QCoro::Task<> setConfigValue(QString key, QVariant value) override
    {
        values.insert(key, value);
        co_return;
    }
    QHash<QString, QVariant> values;
};

// Signed in or not; a run only marks the configuration as synchronised now.
class FakeSyncRunner : public SyncRunner
{
public:
    // Takes a function instead of the configuration itself, so it is asked for at the time of each
    // run.
    explicit FakeSyncRunner(std::function<std::shared_ptr<SyncConfig>()> config)
        : m_config(std::move(config))
    { }
    QCoro::Task<bool> isAuthorized() override { co_return bool(authorized); }
    QCoro::Task<> sync(bool) override { co_await m_config()->setLastSyncDate(QDateTime::currentDateTime()); }
    QCoro::Task<> logout() override { co_return; }
    bool authorized = false;

private:
    std::function<std::shared_ptr<SyncConfig>()> m_config;
};

// Stands in for the operating system's colour preference and starts dark.
class FakeColorScheme : public SystemColorScheme
{
public:
    bool prefersDark() const override { return dark; }
    // The signal is sent even when the value stays the same, so a test can announce a change
    // without altering the preference.
    void set(bool value)
    {
        dark = value;
        Q_EMIT changed();
    }
    bool dark = true;
};

class SettingsStateTest : public ::testing::Test
{
protected:
    void SetUp() override { await(settings->init()); }
    // The bloc and the theme are released here, while the whole fixture still exists. The bloc's
    // callbacks capture the fixture and reach into its settings, configuration and sync runner.
    void TearDown() override
    {
        bloc.reset();
        theme.reset();
    }

    // The callbacks look up their objects when they are called, so this may run before
    // startBloc(). Until then the app bloc is null. A test that chooses a theme mode must have
    // created theme first, because setThemeMode dereferences it.
    SettingsDependencies services()
    {
        SettingsDependencies s { .appSettings = settings,
                                 .deviceSettings = deviceSettings,
                                 .syncRunner = sync };
        s.syncConfig = [this] { return config; };
        s.appBloc = [this] { return bloc.get(); };
        s.replace = [this](QString location) { replaced.append(location); };
        s.push = [this](QString location) { pushed.append(location); };
        s.savedThemeMode = [this] { return themeStore->savedThemeMode(); };
        // Waits for the change to finish, so the mode has been set by the time the callback
        // returns to the screen.
        s.setThemeMode = [this](ThemeMode mode) { await(theme->setMode(mode)); };
        return s;
    }

    // Creates the app bloc and waits for its start-up work, so that what a test sees afterwards
    // comes from its own events. The device, logout and clipboard callbacks give fixed answers
    // because these tests do not depend on them.
    AppBloc &startBloc()
    {
        AppBlocDependencies s;
        s.syncManager = [this] { return sync; };
        s.syncConfig = [this] { return config; };
        s.appSettings = [this] { return settings; };
        s.fetchDeviceSettings = []() -> QCoro::Task<> { co_return; };
        s.logoutUser = []() -> QCoro::Task<bool> { co_return true; };
        s.clipboardHasObject = [] { return false; };
        bloc = std::make_unique<AppBloc>(s);
        EXPECT_TRUE(waitUntil([&] { return !bloc->isBusy(); }));
        return *bloc;
    }

    // The order of the members matters: the settings and the theme store take the folder's path,
    // and the configuration takes the table. Each must be declared after what its initialiser
    // uses.
    testing_support::TempFolder folder;
    std::shared_ptr<SpAppSettings> settings = std::make_shared<SpAppSettings>(folder.path());
    // The last-synced text is in the device's time format.
    std::shared_ptr<TestDeviceSettings> deviceSettings = std::make_shared<TestDeviceSettings>();
    std::shared_ptr<MemoryConfigTable> table = std::make_shared<MemoryConfigTable>();
    std::shared_ptr<QVUnsecureSyncConfig> config = std::make_shared<QVUnsecureSyncConfig>(table);
    std::shared_ptr<FakeSyncRunner> sync = std::make_shared<FakeSyncRunner>([this] { return config; });
    std::shared_ptr<ThemeModeStore> themeStore =
        std::make_shared<PreferencesThemeModeStore>(folder.path() + QStringLiteral("/theme.json"));
    std::unique_ptr<AdaptiveTheme> theme;
    std::unique_ptr<AppBloc> bloc;
    QStringList replaced;
    QStringList pushed;
};

TEST_F(SettingsStateTest, SignedOutTheSyncSwitchLeadsToTheAccountEntryAndStaysOff)
{
    SyncSettingsScreen screen(services());
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.bloc() && !screen.bloc()->isBusy(); }));
    EXPECT_FALSE(screen.syncSwitch()->value());
    QTest::mouseClick(screen.syncSwitch(), Qt::LeftButton);
    EXPECT_EQ(replaced, QStringList { QStringLiteral("/your_account") });
    EXPECT_TRUE(pushed.isEmpty()) << "a replacement: going back does not return here";
    // Nothing signals that a switch stays as it is, so late handlers get 50 ms to turn it on
    // before the check.
    QTest::qWait(50);
    EXPECT_FALSE(screen.syncSwitch()->value());
    // The key must be missing altogether: a stored 0 would count as a choice the user did not
    // make.
    EXPECT_FALSE(table->values.contains(QStringLiteral("SyncEnabled")));
}

TEST_F(SettingsStateTest, SignedInWithNothingStoredTheSwitchIsOnAndAChoiceIsKept)
{
    // Signing in takes the runner's flag as well as a login and a token in the configuration, all
    // set before the screen loads.
    sync->authorized = true;
    await(config->setUserLogin(QStringLiteral("user@example.org")));
    await(config->setAuthToken(QStringLiteral("token")));
    {
        SyncSettingsScreen screen(services());
        screen.show();
        ASSERT_TRUE(waitUntil([&] { return screen.bloc() && !screen.bloc()->isBusy(); }));
        // The table holds no SyncEnabled value yet, so this is the default for a signed-in user.
        EXPECT_TRUE(screen.syncSwitch()->value());
        QTest::mouseClick(screen.syncSwitch(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !screen.syncSwitch()->value(); }));
        EXPECT_TRUE(replaced.isEmpty());
    }
    // The write may finish after the switch has already turned, so it is awaited before a second
    // screen reads it. The choice is stored as the number 0, not as false.
    ASSERT_TRUE(waitUntil([&] { return table->values.value(QStringLiteral("SyncEnabled")) == QVariant(0); }));
    // A new screen with a new bloc can learn of the choice from the stored configuration alone.
    SyncSettingsScreen reopened(services());
    reopened.show();
    ASSERT_TRUE(waitUntil([&] { return reopened.bloc() && !reopened.bloc()->isBusy(); }));
    EXPECT_FALSE(reopened.syncSwitch()->value());
}

TEST_F(SettingsStateTest, TheLastSyncedTextFollowsTheAppState)
{
    startBloc();
    SyncSettingsScreen screen(services());
    screen.show();
    // No wait is needed: the text for a missing date is there as soon as the screen is shown.
    EXPECT_EQ(screen.lastSyncedLabel()->text(), translate(QStringLiteral("sync_hasnt_performed")));
    // A run today, signed in.
    sync->authorized = true;
    await(config->setUserLogin(QStringLiteral("user@example.org")));
    await(config->setAuthToken(QStringLiteral("token")));
    bloc->add(AppEvent::syncRequested(false, true));
    ASSERT_TRUE(waitUntil([&] { return bloc->state().lastSyncDate.has_value(); }));
    // The expected text comes from the helper of the status bar. The two checks after it make sure
    // that this text is meaningful, by ruling out the "not yet synchronised" wording and looking
    // for the formatted time in it.
    const QString today = DStatusBar::statusText(false, bloc->state().lastSyncDate, *deviceSettings);
    EXPECT_NE(today, translate(QStringLiteral("sync_hasnt_performed")));
    EXPECT_TRUE(today.contains(DateTimeFormatter(*deviceSettings).formatTime(*bloc->state().lastSyncDate)))
        << today.toStdString();
    EXPECT_TRUE(waitUntil([&] { return screen.lastSyncedLabel()->text() == today; }));
}

TEST_F(SettingsStateTest, ALanguageRowAndAFirstDayReachTheAppStateLater)
{
    startBloc();
    // Cleared first, so finding it true later proves that the tap set it.
    await(settings->setValue(AppSettingKeys::needsSyncAppLangCode, false));
    {
        AppLanguageScreen screen(services());
        screen.show();
        QElapsedTimer clock;
        clock.start();
        // The language already in use: the server still hears of it.
        screen.rows().first()->tap();
        ASSERT_TRUE(waitUntil([&] { return await(settings->value(AppSettingKeys::needsSyncAppLangCode)); }));
        // The clock started before the tap, so it covers the whole delay. The 5 ms of tolerance
        // allow for a timer that fires slightly early.
        EXPECT_GE(clock.elapsed(), AppLanguageScreen::localeEventDelayMs - 5);
        EXPECT_EQ(settings->currentAppLanguageCode(), QStringLiteral("en"));
    }
    await(settings->setValue(AppSettingKeys::needsSyncAppLangCode, false));
    {
        // The screen is gone before the delay ends: the state still hears of the choice.
        auto *screen = new AppLanguageScreen(services());
        screen->show();
        screen->rows()[1]->tap(); // Deutsch
        delete screen;
        ASSERT_TRUE(waitUntil([&] { return settings->currentAppLanguageCode() == QStringLiteral("de"); }));
        Localization::setLocale(QStringLiteral("en"));
    }

    DataDisplayOptionsScreen screen(services());
    screen.resize(800, 900);
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.bloc() && !screen.bloc()->isBusy(); }));
    // Days are counted from Monday as 0. The tap below moves the choice from Monday to Sunday, so
    // the app state goes from 0 to 6.
    EXPECT_EQ(bloc->state().firstDayOfWeek, 0);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(screen.firstDayRow(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitUntil([&] { return bloc->state().firstDayOfWeek == 6; }));
    EXPECT_GE(clock.elapsed(), DataDisplayOptionsScreen::firstDayEventDelayMs - 5);
}

TEST_F(SettingsStateTest, SystemModeFollowsTheOperatingSystemWhileRunning)
{
    theme = std::make_unique<AdaptiveTheme>(ThemeMode::dark, themeStore);
    FakeColorScheme system;
    theme->setSystemColorScheme(&system);
    ColorThemeSettingsScreen screen(services());
    screen.show();
    screen.choose(ThemeMode::system);
    // The choice passes through the screen's bloc, so its state is awaited before the theme is
    // examined.
    ASSERT_TRUE(waitUntil([&] { return screen.bloc()->state().themeMode == ThemeMode::system; }));
    EXPECT_TRUE(theme->isDark());
    system.set(false);
    // The dark flag changes within the signal, while the colours of the holder may follow later.
    // That is why the flag is checked at once and the colours are awaited.
    EXPECT_FALSE(theme->isDark());
    EXPECT_TRUE(waitUntil([&] {
        return theme->holder().theme().scaffoldBackgroundColor == AppThemes::light().scaffoldBackgroundColor;
    }));
    system.set(true);
    EXPECT_TRUE(waitUntil([&] {
        return theme->holder().theme().scaffoldBackgroundColor == AppThemes::dark().scaffoldBackgroundColor;
    }));

    // A fixed mode ignores the system.
    screen.choose(ThemeMode::light);
    // The preference is already dark at this point, but set() sends its signal all the same, so
    // the theme has a notification to ignore.
    system.set(true);
    EXPECT_FALSE(theme->isDark());
}

TEST_F(SettingsStateTest, LightSurvivesARestartFromTheFirstFrame)
{
    // The saved mode is empty on the first start, and the theme has to choose its own default.
    theme = std::make_unique<AdaptiveTheme>(await(themeStore->savedThemeMode()), themeStore);
    EXPECT_TRUE(theme->isDark()) << "nothing saved: dark";
    {
        ColorThemeSettingsScreen screen(services());
        screen.show();
        screen.choose(ThemeMode::light);
        ASSERT_TRUE(waitUntil([&] { return screen.bloc()->state().themeMode == ThemeMode::light; }));
    }
    // Ends the first run. The choice has to come back through the store, since the object that
    // held it in memory is gone.
    theme.reset();

    // The next start.
    theme = std::make_unique<AdaptiveTheme>(await(themeStore->savedThemeMode()), themeStore);
    // Checked straight after construction and without a wait, colours included: a theme that began
    // dark and corrected itself later would fail here.
    EXPECT_FALSE(theme->isDark());
    EXPECT_EQ(theme->holder().theme().scaffoldBackgroundColor, AppThemes::light().scaffoldBackgroundColor);
    ColorThemeSettingsScreen screen(services());
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.bloc()->state().themeMode.has_value(); }));
    EXPECT_EQ(screen.bloc()->state().themeMode, ThemeMode::light);
}

} // namespace
