// The login screen against the fake cloud service.
#include "auth_fixture.h"
#include "core/common/localization/localization.h"
#include "core/presentation/navigation/route_path.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "features/auth/auth_text.h"
#include "features/auth/login_bloc.h"
#include "features/auth/login_body.h"
#include "features/auth/login_screen.h"
#include "support/window_input.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

using testing_support::await;
using testing_support::waitUntil;

namespace {

class LoginTest : public AuthTest
{
protected:
    // Valid only between openScreen() and the reset of the screen; it follows the pointer without
    // a check.
    LoginBody *body() { return screen->body(); }
    void openScreen()
    {
        screen = std::make_unique<LoginScreen>(services());
        show(*screen);
    }
    void fill(const QString &email, const QString &password)
    {
        type(body()->emailField(), email);
        type(body()->passwordField(), password);
    }
    // Submits with the button and waits until the submission has ended.
    void submit()
    {
        QTest::mouseClick(body()->loginButton(), Qt::LeftButton);
        // The click itself already sets the status to submitting, so with valid fields this cannot
        // pass before the submission has begun. Both conditions count: the status may change while
        // the bloc is still at work.
        ASSERT_TRUE(waitUntil([this] {
            return !screen->bloc()->isBusy() &&
                screen->bloc()->state().status != SubmissionStatus::submitting;
        }));
        QTest::qWait(20); // the dialog of the outcome
    }

    std::unique_ptr<LoginScreen> screen;
};

// Runs every refusal twice on one screen, which also shows that the form can be used again after a
// refusal. The expected navigation in the table is that of a single attempt.
TEST_F(LoginTest, EachRefusalShowsItsDialogStoresNothingAndMovesTheFocus)
{
    // The enumerators have the same names as two fields of the struct below. In the table and in
    // the checks, a bare email or password means the enumerator.
    enum Focus { none, email, password };
    const struct
    {
        const char *name;
        // Empty where the service refuses by itself, because the account is unknown or the
        // password is wrong.
        std::function<void(fake_cloud::FakeCloudServer &)> arrange;
        QString email;
        QString password;
        QString dialogTitle;
        // With none the focus is not checked at all.
        Focus focus;
        QStringList navigation;
    } cases[] = {
        { "unregistered e-mail",
          {},
          QStringLiteral("nobody@example.org"),
          kPassword,
          authText("email_not_registered_title"),
          email,
          {} },
        { "wrong password",
          {},
          kEmail,
          QStringLiteral("not-it"),
          authText("password_not_correct_title"),
          password,
          {} },
        { "wrong credentials",
          [](fake_cloud::FakeCloudServer &s) {
              // The count of 1 and the path limit the prepared reply to the next login request;
              // other requests are answered as usual.
              s.failNext(400, R"({"non_field_errors":["Unable to log in with provided credentials."]})", 1,
                         QStringLiteral("auth/login/"));
          },
          kEmail,
          kPassword,
          authText("credentials_not_valid_title"),
          none,
          {} },
        { "previous-edition account",
          [](fake_cloud::FakeCloudServer &s) {
              s.addLegacyAccount(QStringLiteral("old@example.org"), QStringLiteral("old-pass"));
          },
          QStringLiteral("old@example.org"),
          QStringLiteral("old-pass"),
          authText("legacy_account_title"),
          none,
          { QStringLiteral("replace /registration/old@example.org") } },
        { "server error",
          [](fake_cloud::FakeCloudServer &s) { s.failNext(500, "{}", 1, QStringLiteral("auth/login/")); },
          kEmail,
          kPassword,
          authText("network_error_title"),
          none,
          {} },
        { "dropped connection",
          [](fake_cloud::FakeCloudServer &s) { s.dropNext(1, QStringLiteral("auth/login/")); },
          kEmail,
          kPassword,
          authText("network_error_title"),
          none,
          {} },
        { "reply without a token",
          [](fake_cloud::FakeCloudServer &s) { s.failNext(200, "{}", 1, QStringLiteral("auth/login/")); },
          kEmail,
          kPassword,
          authText("network_error_title"),
          none,
          {} },
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        openScreen();
        navigation.clear();
        fill(entry.email, entry.password);
        // Twice: the same refusal is reported again on the next attempt.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Repeated for each attempt, because a prepared failure is used up by one request.
            if (entry.arrange)
                entry.arrange(*server);
            // Takes the focus away from the fields. Otherwise the second attempt could pass on the
            // focus that the first one left behind.
            body()->loginButton()->setFocus();
            // Has to be armed before the submission, since the dialog opens and is answered while
            // submit() waits.
            MessageDialogTestSeam::answerNextWithButton(0);
            submit();
            // A seam that is still armed means that no dialog came to use up the answer.
            EXPECT_FALSE(MessageDialogTestSeam::isArmed()) << "no dialog on attempt " << attempt;
            EXPECT_EQ(lastDialogTitle(), entry.dialogTitle);
            MessageDialogTestSeam::clear();
            // Back at initial, not at a failed state, so the next attempt starts like the first.
            EXPECT_EQ(screen->bloc()->state().status, SubmissionStatus::initial);
            EXPECT_EQ(body()->emailField()->text(), entry.email);
            if (entry.focus == email)
                EXPECT_TRUE(hasFocus(body()->emailField()));
            if (entry.focus == password)
                EXPECT_TRUE(hasFocus(body()->passwordField()));
        }
        EXPECT_FALSE(device->login());
        EXPECT_FALSE(device->token());
        QStringList expected;
        // Two attempts give the entries twice: two "replace" lines for the previous-edition
        // account, an empty list for the others.
        for (int attempt = 0; attempt < 2; ++attempt)
            expected += entry.navigation;
        EXPECT_EQ(navigation, expected);
        // Assigning a new screen would build it before the old one is destroyed; the reset keeps
        // the cases apart.
        screen.reset();
    }
}

TEST_F(LoginTest, EnterWhileSubmittingSendsOneRequestAndSuccessSignsInAndSyncs)
{
    openScreen();
    // Typed with capitals and blanks: sent lower-cased and trimmed.
    fill(QStringLiteral("  Ann@Example.ORG "), QStringLiteral(" ") + kPassword + QStringLiteral(" "));
    // Holds the reply back for 400 ms, so that the key presses and the click below fall into the
    // running request.
    server->delayNext(400, 1, QStringLiteral("auth/login/"));
    // The first press submits. The other four, and the click further down, must have no effect,
    // which the single recorded request confirms.
    for (int press = 0; press < 5; ++press)
        QTest::keyClick(body()->passwordField()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(screen->bloc()->state().status, SubmissionStatus::submitting);
    EXPECT_TRUE(body()->emailField()->lineEdit()->isReadOnly());
    EXPECT_TRUE(body()->passwordField()->lineEdit()->isReadOnly());
    EXPECT_FALSE(body()->loginButton()->reacts());
    QTest::mouseClick(body()->loginButton(), Qt::LeftButton);

    ASSERT_TRUE(waitUntil([this] { return screen->bloc()->state().status == SubmissionStatus::success; }));
    const QList<fake_cloud::RecordedRequest> logins = server->requestsTo(QStringLiteral("auth/login/"));
    // ASSERT, because the next lines index the first entry.
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].json().value(QStringLiteral("username")).toString(), kEmail);
    EXPECT_EQ(logins[0].json().value(QStringLiteral("password")).toString(), kPassword);
    // The whole list is compared, so any further navigation request would fail the test too.
    EXPECT_EQ(navigation, QStringList { QStringLiteral("closeAndReplace /account") });
    EXPECT_EQ(device->login(), kEmail);
    EXPECT_EQ(device->token(), server->tokenOf(kEmail));
    // The app state knows the e-mail, and the first synchronisation ran to its end.
    ASSERT_TRUE(waitUntil([this] { return appBloc->state().lastSyncDate.has_value(); }));
    EXPECT_EQ(appBloc->state().email, kEmail);
    EXPECT_FALSE(appBloc->state().lastSyncError);
}

// Opened while another part of the window holds the focus (the side bar after its menu), the page
// takes the keys: typing fills the e-mail field, Tab moves on to the password, Enter signs in.
TEST_F(LoginTest, ThePageOpensWithTheKeysInTheEMailField)
{
    QWidget window;
    // The layout hands the button and the page to the window as children, so they are destroyed
    // with it and need no delete.
    auto *layout = new QHBoxLayout(&window);
    auto *sideBar = new QPushButton(QStringLiteral("Daily plan"));
    layout->addWidget(sideBar);
    window.resize(1200, 700);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Puts the focus outside the page first, so the page has to fetch it and cannot have it by
    // chance.
    sideBar->setFocus();

    auto *page = new LoginScreen(services());
    layout->addWidget(page);
    page->show();
    // Lets the events of showing the page be handled, the change of focus among them, before the
    // first key.
    QTest::qWait(50);
    // The keys go to the window and not to a particular field, so the texts end up in the right
    // places only if the focus does.
    window_input::type(&window, kEmail);
    window_input::key(&window, Qt::Key_Tab);
    window_input::type(&window, kPassword);
    EXPECT_EQ(page->body()->emailField()->text(), kEmail);
    EXPECT_EQ(page->body()->passwordField()->text(), kPassword);
    window_input::key(&window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return page->bloc()->state().status == SubmissionStatus::success; }));
}

// In both themes an empty field shows where it is: its fill differs from the page around it.
TEST_F(LoginTest, FieldsStandOutFromThePageInBothThemes)
{
    ThemeHolder theme;
    for (const bool dark : { true, false }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        theme.setTheme(dark ? AppThemes::dark() : AppThemes::light());
        LoginScreen page(services());
        theme.carry(&page);
        page.resize(900, 640);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        QTest::qWait(50);
        const QImage shot = page.grab().toImage();
        for (AuthTextField *field : { page.body()->emailField(), page.body()->passwordField() }) {
            const QWidget *edit = field->lineEdit();
            // Both points lie at half height, 12 pixels to either side of the field's right edge.
            // For a field 300 wide and 40 high they are (288, 20) and (312, 20) in its own
            // coordinates, mapped to the page because the picture shows the whole page.
            const QPoint inside = edit->mapTo(&page, QPoint(edit->width() - 12, edit->height() / 2));
            const QPoint outside = edit->mapTo(&page, QPoint(edit->width() + 12, edit->height() / 2));
            const QColor fill = shot.pixelColor(inside);
            const QColor around = shot.pixelColor(outside);
            // Sums the distances of the three colour channels. Grey 30 against grey 38 gives 8 + 8
            // + 8 = 24 and just passes; against grey 37 it is 21 and fails.
            const int difference = std::abs(fill.red() - around.red()) +
                std::abs(fill.green() - around.green()) + std::abs(fill.blue() - around.blue());
            EXPECT_GE(difference, 24) << fill.name().toStdString() << " on " << around.name().toStdString();
        }
    }
    // The theme reaches beyond this page to the application palette, so the default is put back
    // for the tests that follow.
    theme.setTheme(AppThemes::dark());
}

// The legacy-account dialog opens the registration for the typed e-mail, whatever characters the
// e-mail rule lets through: the location reads back as that one e-mail.
TEST_F(LoginTest, TheLegacyAccountDialogHandsTheEMailToTheRegistrationIntact)
{
    // The first two addresses would suffer in a carelessly built location: "%41" would be read
    // back as "A", and the slash would split the address into two segments.
    for (const QString &address : { QStringLiteral("ab%41c@example.org"), QStringLiteral("a/b@example.org"),
                                    QStringLiteral("old@example.org") }) {
        SCOPED_TRACE(address.toStdString());
        server->addLegacyAccount(address, QStringLiteral("old-pass"));
        navigation.clear();
        openScreen();
        fill(address, QStringLiteral("old-pass"));
        MessageDialogTestSeam::answerNextWithButton(0);
        submit();
        ASSERT_EQ(navigation.size(), 1);
        ASSERT_TRUE(navigation[0].startsWith(QStringLiteral("replace ")));
        const QStringList segments = RouteLocation::segments(navigation[0].mid(8));
        EXPECT_EQ(segments, (QStringList { QStringLiteral("registration"), address }));
        screen.reset();
    }
}

// The page is closed while the service answers: the login and token are stored all the same, so
// the app state learns the e-mail and the first synchronisation runs.
TEST_F(LoginTest, APageClosedDuringTheRequestStillSignsTheAppStateInAndSyncs)
{
    openScreen();
    fill(kEmail, kPassword);
    // The reply has to be still on its way when the screen is destroyed: that happens after about
    // 50 ms, well within the 400.
    server->delayNext(400, 1, QStringLiteral("auth/login/"));
    QTest::mouseClick(body()->loginButton(), Qt::LeftButton);
    ASSERT_EQ(screen->bloc()->state().status, SubmissionStatus::submitting);
    QTest::qWait(50);
    // Destroys the page together with its access to the bloc, so from here on the outcome can only
    // be followed through the app state, the device and the server.
    screen.reset();

    ASSERT_TRUE(waitUntil([this] { return appBloc->state().email.has_value(); }));
    EXPECT_EQ(appBloc->state().email, kEmail);
    EXPECT_EQ(device->login(), kEmail);
    EXPECT_EQ(device->token(), server->tokenOf(kEmail));
    ASSERT_TRUE(waitUntil([this] { return appBloc->state().lastSyncDate.has_value(); }));
    EXPECT_FALSE(appBloc->state().lastSyncError);
    EXPECT_TRUE(navigation.isEmpty()); // nothing to close any more
}

// The account form pattern on the login form: field rules, validation only after the first
// failure, and a valid submission that turns the live validation off again.
TEST_F(LoginTest, FieldsValidateOnlyAfterTheFirstFailedSubmission)
{
    openScreen();
    AuthTextField *email = body()->emailField();
    AuthTextField *password = body()->passwordField();
    // The button depends on the fields having text, not on the text being right: disabled here, it
    // is enabled below for "ann@" and "abc", and only the click finds the errors.
    EXPECT_FALSE(body()->loginButton()->isButtonEnabled());
    fill(QStringLiteral("ann@"), QStringLiteral("abc"));
    EXPECT_FALSE(email->isMarkedInvalid()) << "no error before the first failed validation";
    EXPECT_TRUE(body()->loginButton()->isButtonEnabled());

    QTest::mouseClick(body()->loginButton(), Qt::LeftButton);
    EXPECT_TRUE(screen->bloc()->state().validationFailedOnce);
    EXPECT_EQ(email->errorText(), authText("enter_correct_email_error"));
    EXPECT_EQ(password->errorText(), authText("short_password_error")) << "3 characters are too few";
    // The validation comes before any request, so the service has heard nothing.
    EXPECT_TRUE(server->requestsTo(QStringLiteral("auth/")).isEmpty());

    type(password, QStringLiteral("abcd"));
    EXPECT_FALSE(password->isMarkedInvalid()) << "4 characters pass, checked while typing";
    type(email, kEmail);
    EXPECT_FALSE(email->isMarkedInvalid());
    // An empty text makes the helper press Backspace on the selection, so the field is cleared as
    // a user would do it.
    type(email, QString());
    EXPECT_TRUE(email->isMarkedInvalid()) << "clearing a valid field shows its error at once";

    type(email, kEmail);
    type(password, kPassword);
    MessageDialogTestSeam::answerNextWithButton(0);
    // The fields are valid but the service fails, so the screen stays open for more typing. It
    // also shows that passing the validation is what resets the flag, not a successful login.
    server->failNext(500, "{}", 1, QStringLiteral("auth/login/"));
    submit();
    EXPECT_FALSE(screen->bloc()->state().validationFailedOnce);
    type(email, QStringLiteral("ann@"));
    EXPECT_FALSE(email->isMarkedInvalid()) << "a valid submission turned the live validation off";
}

TEST_F(LoginTest, EnterOnEmptyFieldsRunsTheValidation)
{
    openScreen();
    // Enter takes its own way to the submission: it runs the validation even though the button is
    // disabled while the fields are empty.
    QTest::keyClick(body()->emailField()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(screen->bloc()->state().validationFailedOnce);
    EXPECT_TRUE(body()->emailField()->isMarkedInvalid());
    EXPECT_TRUE(body()->passwordField()->isMarkedInvalid());
    EXPECT_FALSE(body()->loginButton()->isButtonEnabled());
    QTest::mouseClick(body()->forgotPasswordButton(), Qt::LeftButton);
    // The only entry, so the failed validation before it asked for no navigation.
    EXPECT_EQ(navigation, QStringList { QStringLiteral("push /reset_password") });
}

} // namespace
