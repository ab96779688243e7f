// Pictures of the account screens in build/screenshots, for looking at.
#include "auth_fixture.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "features/auth/account_body.h"
#include "features/auth/account_screen.h"
#include "features/auth/change_email_body.h"
#include "features/auth/change_email_screen.h"
#include "features/auth/change_password_screen.h"
#include "features/auth/delete_account_screen.h"
#include "features/auth/import_data_screen.h"
#include "features/auth/login_body.h"
#include "features/auth/login_screen.h"
#include "features/auth/password_stage_form.h"
#include "features/auth/registration_body.h"
#include "features/auth/registration_screen.h"
#include "features/auth/reset_password_screen.h"
#include "features/auth/your_account_screen.h"
#include "support/standing_still.h"

#include <QtCore/QDir>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// Brings each screen to the same size and waits until it no longer changes, so that no picture
// catches an animation halfway. The checks are EXPECT, so one failure, reported with its file
// name, does not keep the remaining pictures from being made. Nothing is compared with an earlier
// picture.
void save(QWidget &screen, const QString &name)
{
    screen.resize(900, 640);
    screen.show();
    EXPECT_TRUE(testing_support::waitStandingStill(&screen)) << name.toStdString();
    EXPECT_TRUE(screen.grab().toImage().save(QDir(testing_support::screenshotFolder()).filePath(name)))
        << name.toStdString();
}

class AuthScreenshotTest : public AuthTest
{ };

TEST_F(AuthScreenshotTest, EveryAccountScreen)
{
    // Signs the device in through the manager, without a screen, once for both themes. The account
    // screens further down work on this signed-in device.
    await(device->manager->login(kEmail, kPassword));
    ThemeHolder theme;
    // Nine screens in two themes give 18 files, told apart by the suffix. Each screen has a block
    // of its own, so it is destroyed before the next one is built.
    for (const bool dark : { true, false }) {
        theme.setTheme(dark ? AppThemes::dark() : AppThemes::light());
        const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
        {
            YourAccountScreen screen(services());
            theme.carry(&screen);
            save(screen, QStringLiteral("account_entry") + suffix);
        }
        {
            LoginScreen screen(services());
            theme.carry(&screen);
            // save() would also resize and show the screen, but the fields are needed before that,
            // so the screen is shown and built here first.
            screen.resize(900, 640);
            screen.show();
            screen.ensureBuilt();
            // Both entries break a rule: the domain has no dot, and three characters are one too
            // few for a password. The click therefore brings up the field errors and sends no
            // request.
            type(screen.body()->emailField(), QStringLiteral("ann@example"));
            type(screen.body()->passwordField(), QStringLiteral("abc"));
            QTest::mouseClick(screen.body()->loginButton(), Qt::LeftButton);
            save(screen, QStringLiteral("account_login_failed_validation") + suffix);
        }
        {
            RegistrationScreen screen(services(), QStringLiteral("ann@example.org"));
            theme.carry(&screen);
            screen.resize(900, 640);
            screen.show();
            screen.ensureBuilt();
            // Both have the four characters that the login form accepts and differ only in the
            // last one, so the picture shows the mismatch and not a short password.
            type(screen.body()->password1Field(), QStringLiteral("abcd"));
            type(screen.body()->password2Field(), QStringLiteral("abce"));
            QTest::mouseClick(screen.body()->registerButton(), Qt::LeftButton);
            save(screen, QStringLiteral("account_registration_different_passwords") + suffix);
        }
        {
            ResetPasswordScreen screen(services());
            theme.carry(&screen);
            save(screen, QStringLiteral("account_reset_password") + suffix);
        }
        {
            appBloc->add(AppEvent::emailChanged(kEmail));
            // The event is handled later, so the menu is opened only once the state holds the
            // e-mail. In the second theme it is already there and the wait ends at once.
            ASSERT_TRUE(waitUntil([this] { return appBloc->state().email == kEmail; }));
            AccountScreen screen(services());
            theme.carry(&screen);
            save(screen, QStringLiteral("account_menu_signed_in") + suffix);
        }
        {
            ChangeEmailScreen screen(services());
            theme.carry(&screen);
            screen.resize(900, 640);
            screen.show();
            screen.ensureBuilt();
            PasswordStageForm *form = screen.body()->passwordForm();
            type(form->passwordField(), kPassword);
            QTest::mouseClick(form->verifyButton(), Qt::LeftButton);
            // The password is checked asynchronously, and only the right one leads to the second
            // stage. Without that stage the typing below would have no visible e-mail field, hence
            // ASSERT.
            ASSERT_TRUE(waitUntil([&] { return screen.body()->showsEmailStage(); }));
            ASSERT_TRUE(testing_support::waitStandingStill(&screen)); // the cross-fade
            type(screen.body()->emailField(), QStringLiteral("ann.new@example.org"));
            save(screen, QStringLiteral("account_change_email_second_stage") + suffix);
        }
        {
            ChangePasswordScreen screen(services());
            theme.carry(&screen);
            save(screen, QStringLiteral("account_change_password") + suffix);
        }
        {
            DeleteAccountScreen screen(services());
            theme.carry(&screen);
            save(screen, QStringLiteral("account_delete") + suffix);
        }
        {
            ImportDataScreen screen(services());
            theme.carry(&screen);
            save(screen, QStringLiteral("account_import_data") + suffix);
        }
    }
    // The application palette back to the default theme's.
    theme.setTheme(AppThemes::dark());
}

} // namespace
