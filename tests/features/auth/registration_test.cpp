// The registration and password-reset screens against the fake cloud service.
#include "auth_fixture.h"
#include "core/common/localization/localization.h"
#include "features/auth/auth_text.h"
#include "features/auth/registration_bloc.h"
#include "features/auth/registration_body.h"
#include "features/auth/registration_screen.h"
#include "features/auth/reset_password_bloc.h"
#include "features/auth/reset_password_body.h"
#include "features/auth/reset_password_screen.h"

using testing_support::await;
using testing_support::waitUntil;

namespace {

// Fixture for the registration screen. The tests drive the real widgets and then read the fake
// server, the device's stored login and the recorded navigation, so one test covers the whole way
// from typing to the stored account.
class RegistrationTest : public AuthTest
{
protected:
    // Replaces any screen opened earlier. The optional address is handed to the screen, which
    // shows it in the e-mail field; without it the form starts with nothing filled in by the test.
    void openScreen(std::optional<QString> email = std::nullopt)
    {
        screen = std::make_unique<RegistrationScreen>(services(), email);
        show(*screen);
    }
    RegistrationBody *body() { return screen->body(); }
    void fill(const QString &email, const QString &password1, const QString &password2)
    {
        type(body()->emailField(), email);
        type(body()->password1Field(), password1);
        type(body()->password2Field(), password2);
    }
    // Clicks the button and blocks until the request has ended. It suits only forms that really
    // submit and screens that stay open, because it reads the bloc through `screen` the whole
    // time.
    void submit()
    {
        QTest::mouseClick(body()->registerButton(), Qt::LeftButton);
        // Both conditions are needed: the bloc must have finished its work and its status must
        // have left `submitting`. A timeout here ends only this helper, so the calling test still
        // goes on to its own expectations.
        ASSERT_TRUE(waitUntil([this] {
            return !screen->bloc()->isBusy() &&
                screen->bloc()->state().status != SubmissionStatus::submitting;
        }));
        // Turns the event loop a little longer, so that work queued behind the status change can
        // run before the caller looks at the results.
        QTest::qWait(20);
    }

    // Held by pointer so that a test can destroy the page at a chosen moment, even in the middle
    // of a request.
    std::unique_ptr<RegistrationScreen> screen;
};

TEST_F(RegistrationTest, APreviousEditionAccountLeadsToTheMenuAndTheImportOffer)
{
    const QString email = QStringLiteral("old@example.org");
    server->addLegacyAccount(email, QStringLiteral("old-pass"));
    openScreen(email);
    EXPECT_EQ(body()->emailField()->text(), email);
    // A prefilled address alone is not enough: the button stays disabled until the passwords are
    // typed as well.
    EXPECT_FALSE(body()->registerButton()->isButtonEnabled());
    type(body()->password1Field(), QStringLiteral("old-pass"));
    type(body()->password2Field(), QStringLiteral("old-pass"));
    EXPECT_TRUE(body()->registerButton()->isButtonEnabled());

    // The answer has to be queued before the click, because the dialog comes up while `submit()`
    // is still waiting.
    MessageDialogTestSeam::answerNextWithButton(0);
    submit();
    EXPECT_EQ(lastDialogTitle(), authText("qv1_account_found_title"));
    // Comparing the whole list fixes the order too: the account page takes the place of the closed
    // one first, and the import page then replaces it. A further navigation step would also fail
    // the test.
    EXPECT_EQ(
        navigation,
        (QStringList { QStringLiteral("closeAndReplace /account"), QStringLiteral("replace /import_data") }));
    // The address was already registered, so this is a sign-in and must not count as a new
    // account, although it came through the registration form.
    EXPECT_EQ(accountCreationEvents, 0);
    EXPECT_TRUE(server->hasAccount(email));
    EXPECT_EQ(device->login(), email);
    EXPECT_EQ(device->token(), server->tokenOf(email));
    // The first synchronisation runs on its own after the navigation, so its date has to be waited
    // for and cannot be read straight away.
    ASSERT_TRUE(waitUntil([this] { return appBloc->state().lastSyncDate.has_value(); }));
    EXPECT_EQ(appBloc->state().email, email);
}

TEST_F(RegistrationTest, ANewAccountIsCountedAndOpensTheMenu)
{
    openScreen();
    fill(QStringLiteral(" New@Example.org"), QStringLiteral("pass-1234"), QStringLiteral("pass-1234"));
    submit();
    EXPECT_EQ(navigation, QStringList { QStringLiteral("closeAndReplace /account") });
    EXPECT_EQ(accountCreationEvents, 1);
    EXPECT_TRUE(server->hasAccount(QStringLiteral("new@example.org")));
    EXPECT_EQ(server->passwordOf(QStringLiteral("new@example.org")), QStringLiteral("pass-1234"));
}

// The page is closed while the service answers: the account exists and the user is signed in, so
// the app state learns the e-mail, a synchronisation runs and the new account is counted.
TEST_F(RegistrationTest, APageClosedDuringTheRequestStillSignsTheAppStateIn)
{
    openScreen();
    fill(QStringLiteral("new@example.org"), QStringLiteral("pass-1234"), QStringLiteral("pass-1234"));
    // The delay has to outlast the 50 ms wait below, so that the page is destroyed while its
    // request is still open.
    server->delayNext(400, 1, QStringLiteral("auth/registration/"));
    QTest::mouseClick(body()->registerButton(), Qt::LeftButton);
    // Clicking directly, without `submit()`, leaves the request running. This check makes sure
    // that it has really started; otherwise closing the page would prove nothing.
    ASSERT_EQ(screen->bloc()->state().status, SubmissionStatus::submitting);
    QTest::qWait(50);
    screen.reset();

    // From here on the screen and its bloc no longer exist, so progress can only be followed
    // through the app state, which outlives them.
    ASSERT_TRUE(waitUntil([this] { return appBloc->state().email.has_value(); }));
    EXPECT_EQ(appBloc->state().email, QStringLiteral("new@example.org"));
    EXPECT_EQ(device->login(), QStringLiteral("new@example.org"));
    ASSERT_TRUE(waitUntil([this] { return appBloc->state().lastSyncDate.has_value(); }));
    EXPECT_EQ(accountCreationEvents, 1);
    // The sign-in completes, but there is no page left to replace, so no navigation may be
    // requested.
    EXPECT_TRUE(navigation.isEmpty());
}

// Runs each refusal on a fresh screen. The server's reply decides the dialog and the field that
// gets the focus, and afterwards the form must be ready for another try with nobody signed in.
TEST_F(RegistrationTest, EachRefusalShowsItsDialogAndMovesTheFocus)
{
    const struct
    {
        const char *name;
        QByteArray reply; // 400 answer; empty: a 500 answer
        QString dialogTitle;
        // With 0 the focus is not checked at all; the two `if` lines below test only the values 1
        // and 2.
        int focus; // 0 none, 1 e-mail, 2 first password
    } cases[] = {
        { "e-mail taken", R"({"email":["A user is already registered with this e-mail address."]})",
          authText("account_already_exists"), 1 },
        { "user taken", R"({"username":["A user with that username already exists."]})",
          authText("account_already_exists"), 1 },
        { "password too short",
          R"({"password1":["This password is too short. It must contain at least 3 characters."]})",
          authText("password_is_too_weak"), 2 },
        { "server error", {}, authText("network_error_title"), 0 },
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        openScreen();
        // The navigation list belongs to the fixture and not to the screen, so it is emptied for
        // each case.
        navigation.clear();
        fill(QStringLiteral("fresh@example.org"), QStringLiteral("pass-1234"), QStringLiteral("pass-1234"));
        if (entry.reply.isEmpty())
            server->failNext(500, "{}", 1, QStringLiteral("auth/registration/"));
        else
            server->failNext(400, entry.reply, 1, QStringLiteral("auth/registration/"));
        // Puts the focus on the button first, so that the later focus checks can pass only if the
        // refusal itself moved it to the field.
        body()->registerButton()->setFocus();
        MessageDialogTestSeam::answerNextWithButton(0);
        submit();
        EXPECT_EQ(lastDialogTitle(), entry.dialogTitle);
        // The dialog seam is static and shared by the cases, so it is cleared before the next one
        // begins.
        MessageDialogTestSeam::clear();
        if (entry.focus == 1)
            EXPECT_TRUE(hasFocus(body()->emailField()));
        if (entry.focus == 2)
            EXPECT_TRUE(hasFocus(body()->password1Field()));
        // Back at `initial` the form can be submitted again; a status stuck at `submitting` would
        // leave the user with a dead page.
        EXPECT_EQ(screen->bloc()->state().status, SubmissionStatus::initial);
        EXPECT_TRUE(navigation.isEmpty());
        EXPECT_FALSE(device->login());
        screen.reset();
    }
    EXPECT_EQ(accountCreationEvents, 0);
}

TEST_F(RegistrationTest, DifferentPasswordsMarkBothFieldsAndShortOnesSaySo)
{
    openScreen();
    // Both passwords have four characters and differ in the last one, so length is no issue here
    // and only the mismatch can be reported.
    fill(QStringLiteral("fresh@example.org"), QStringLiteral("abcd"), QStringLiteral("abce"));
    EXPECT_TRUE(body()->registerButton()->isButtonEnabled());
    // A plain click is enough, as the mismatch is found on the page itself and there is no request
    // to wait for.
    QTest::mouseClick(body()->registerButton(), Qt::LeftButton);
    EXPECT_TRUE(body()->password1Field()->isMarkedInvalid());
    EXPECT_TRUE(body()->password1Field()->errorText().isEmpty()) << "only the border marks the first";
    EXPECT_EQ(body()->password2Field()->errorText(), authText("you_entered_different_passwords"));
    EXPECT_TRUE(body()->registerButton()->isButtonEnabled());

    // Three characters are too few and four are enough. The errors are read without another click,
    // so they have to follow the typing; typing "abcd" into both fields then removes the marks
    // again.
    type(body()->password1Field(), QStringLiteral("abc"));
    type(body()->password2Field(), QStringLiteral("abc"));
    EXPECT_EQ(body()->password1Field()->errorText(), authText("short_password_error"));
    EXPECT_EQ(body()->password2Field()->errorText(), authText("short_password_error"));
    type(body()->password1Field(), QStringLiteral("abcd"));
    type(body()->password2Field(), QStringLiteral("abcd"));
    EXPECT_FALSE(body()->password1Field()->isMarkedInvalid());
    EXPECT_FALSE(body()->password2Field()->isMarkedInvalid());
    // Covers the whole test: neither the mismatch nor the short passwords may have caused a
    // registration request.
    EXPECT_TRUE(server->requestsTo(QStringLiteral("auth/registration/")).isEmpty());
}

class ResetPasswordTest : public AuthTest
{ };

TEST_F(ResetPasswordTest, TheAddressGoesOutLowerCasedAndThePageIsGoneBeforeTheDialog)
{
    // Works on a copy of the services, so that `pop` can be replaced by a probe before the screen
    // receives them.
    AuthDependencies s = services();
    bool dialogShownBeforePop = false;
    s.pop = [this, &dialogShownBeforePop] {
        // The seam stays armed until a dialog has used up the queued answer. Still armed at this
        // moment therefore means that the page is being closed before the dialog appears. The
        // probe relies on the answer having been queued before the click.
        dialogShownBeforePop = !MessageDialogTestSeam::isArmed();
        navigation.append(QStringLiteral("pop"));
    };
    ResetPasswordScreen screen(s);
    show(screen);
    ResetPasswordBody *body = screen.body();
    type(body->emailField(), QStringLiteral("not an address"));
    // The button does not judge the address; "not an address" is refused only on the click, with
    // an error at the field and no request.
    EXPECT_TRUE(body->resetButton()->isButtonEnabled());
    QTest::mouseClick(body->resetButton(), Qt::LeftButton);
    EXPECT_EQ(body->emailField()->errorText(), authText("enter_correct_email_error"));
    EXPECT_TRUE(server->requestsTo(QStringLiteral("auth/password/reset/")).isEmpty());

    // Typing again removes the error mark before any new click. The spaces and capitals must be
    // gone from the request, which is compared with `kEmail` below.
    type(body->emailField(), QStringLiteral(" Ann@Example.ORG "));
    EXPECT_FALSE(body->emailField()->isMarkedInvalid());
    MessageDialogTestSeam::answerNextWithButton(0);
    QTest::mouseClick(body->resetButton(), Qt::LeftButton);
    // Waits for the two events one after the other: first exactly one `pop`, then the dialog that
    // uses up the queued answer.
    ASSERT_TRUE(waitUntil([&] { return navigation == QStringList { QStringLiteral("pop") }; }));
    ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    EXPECT_FALSE(dialogShownBeforePop);
    EXPECT_EQ(lastDialogTitle(), authText("reset_password"));
    EXPECT_EQ(server->passwordResetsRequested(kEmail), 1);
    const auto requests = server->requestsTo(QStringLiteral("auth/password/reset/"));
    // Stops the test if the count is wrong, since the next line reads the first request. It also
    // shows that the earlier, invalid attempt sent nothing.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].json().value(QStringLiteral("email")).toString(), kEmail);
}

TEST_F(ResetPasswordTest, AnyFailureShowsTheNetworkDialogAndKeepsTheText)
{
    ResetPasswordScreen screen(services());
    show(screen);
    type(screen.body()->emailField(), kEmail);
    // Only the next reset request fails, and with a server error, which the user sees as a network
    // problem.
    server->failNext(500, "{}", 1, QStringLiteral("auth/password/reset/"));
    MessageDialogTestSeam::answerNextWithButton(0);
    QTest::mouseClick(screen.body()->resetButton(), Qt::LeftButton);
    // An answer that is no longer armed means that the dialog has been shown and closed.
    ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    EXPECT_EQ(lastDialogTitle(), authText("network_error_title"));
    // The status may return to `initial` a little after the dialog closes, so it has a wait of its
    // own.
    ASSERT_TRUE(waitUntil([&] { return screen.bloc()->state().status == SubmissionStatus::initial; }));
    EXPECT_EQ(screen.body()->emailField()->text(), kEmail);
    EXPECT_TRUE(navigation.isEmpty());
}

} // namespace
