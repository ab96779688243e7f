// Pictures of every settings screen and the contacts in build/screenshots, for looking at.
#include "core/common/localization/localization.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/data/settings/test_device_settings.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "features/contacts/contacts_screen.h"
#include "features/settings/app_language_screen.h"
#include "features/settings/color_theme_settings_bloc.h"
#include "features/settings/color_theme_settings_screen.h"
#include "features/settings/data_display_options_bloc.h"
#include "features/settings/data_display_options_screen.h"
#include "features/settings/general_settings_bloc.h"
#include "features/settings/general_settings_screen.h"
#include "features/settings/settings_screen.h"
#include "features/settings/sync_settings_bloc.h"
#include "features/settings/sync_settings_screen.h"
#include "support/standing_still.h"
#include "support/test_support.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using testing_support::await;
using testing_support::waitUntil;

namespace {

QString address(QString key)
{
    return QStringLiteral("https://") + key.toLower() + QStringLiteral(".example.org");
}

// The width is fixed at 1000 and the height can be raised for longer screens. Failures are
// non-fatal and carry the file name, so one bad picture does not prevent the rest from being made.
void save(QWidget &screen, const QString &name, int height = 700)
{
    screen.resize(1000, height);
    screen.show();
    // The screen has to be shown before this wait and grabbed after it, or the picture could catch
    // a half-filled screen.
    EXPECT_TRUE(testing_support::waitStandingStill(&screen))
        << name.toStdString(); // the holders' first answers
    EXPECT_TRUE(screen.grab().toImage().save(QDir(testing_support::screenshotFolder()).filePath(name)))
        << name.toStdString();
}

TEST(SettingsScreenshotTest, EverySettingsScreenAndTheContacts)
{
    testing_support::TempFolder folder;
    auto settings = std::make_shared<SpAppSettings>(folder.path());
    await(settings->init());
    SettingsDependencies services { .appSettings = settings,
                                    .deviceSettings = std::make_shared<TestDeviceSettings>() };
    services.address = address;
    // A fixed version keeps the pictures the same from one release to the next.
    services.version = [] { return QStringLiteral("2.0.0"); };
    // The saved mode is dark in both passes, whichever theme is being drawn.
    services.savedThemeMode = []() -> QCoro::Task<std::optional<ThemeMode>> { co_return ThemeMode::dark; };

    // Declared outside the blocks, so it outlives each screen it is applied to.
    ThemeHolder theme;
    // Dark comes first and light last. The German pictures after the loop rely on the light theme
    // still being set, as their file names say.
    for (const bool dark : { true, false }) {
        theme.setTheme(dark ? AppThemes::dark() : AppThemes::light());
        const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
        {
            // The braces end each screen's life before the next is built, so one screen exists at
            // a time. The theme is applied before save() shows the screen, which gives the first
            // paint the right colours.
            SettingsScreen screen(services);
            theme.carry(&screen);
            save(screen, QStringLiteral("settings") + suffix);
        }
        {
            GeneralSettingsScreen screen(services);
            theme.carry(&screen);
            save(screen, QStringLiteral("settings_general") + suffix);
        }
        {
            DataDisplayOptionsScreen screen(services);
            theme.carry(&screen);
            save(screen, QStringLiteral("settings_data_display_options") + suffix);
        }
        {
            ColorThemeSettingsScreen screen(services);
            theme.carry(&screen);
            save(screen, QStringLiteral("settings_color_theme") + suffix);
        }
        {
            SyncSettingsScreen screen(services);
            theme.carry(&screen);
            save(screen, QStringLiteral("settings_sync") + suffix);
        }
        {
            AppLanguageScreen screen(services);
            theme.carry(&screen);
            // The list of languages is taller than the default height of 700.
            save(screen, QStringLiteral("settings_language") + suffix, 1000);
        }
        {
            ContactsScreen screen({ [] { return QStringLiteral("2.0.0"); }, address });
            theme.carry(&screen);
            save(screen, QStringLiteral("contacts") + suffix);
        }
    }
    // The language list in German, with the invitation to report translation errors.
    Localization::setLocale(QStringLiteral("de"));
    {
        // Built after the locale has changed, so its texts are created in German. The invitation
        // takes room as well, hence 1150 instead of 1000.
        AppLanguageScreen screen(services);
        theme.carry(&screen);
        save(screen, QStringLiteral("settings_language_de_light.png"), 1150);
    }
    {
        SettingsScreen screen(services);
        theme.carry(&screen);
        save(screen, QStringLiteral("settings_de_light.png"));
    }
    // The locale is shared by the whole process, and tests that run later expect English.
    Localization::setLocale(QStringLiteral("en"));
    // The application palette back to the default theme's.
    theme.setTheme(AppThemes::dark());
}

} // namespace
