// The changes of a signed-in account against the fake cloud service: e-mail, password, deletion
// and the import of previous-edition data.
#include "auth_fixture.h"
#include "core/common/localization/localization.h"
#include "core/data/api/wire_mappers.h"
#include "core/domain/model/qv_project.h"
#include "features/auth/auth_text.h"
#include "features/auth/change_email_bloc.h"
#include "features/auth/change_email_body.h"
#include "features/auth/change_email_screen.h"
#include "features/auth/change_password_bloc.h"
#include "features/auth/change_password_body.h"
#include "features/auth/change_password_screen.h"
#include "features/auth/delete_account_bloc.h"
#include "features/auth/delete_account_body.h"
#include "features/auth/delete_account_screen.h"
#include "features/auth/import_data_bloc.h"
#include "features/auth/import_data_body.h"
#include "features/auth/import_data_screen.h"
#include "features/auth/password_stage_form.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QUuid>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// Adds a signed-in starting point and a helper for the password stage with which the e-mail and
// password changes both begin.
class AccountChangesTest : public AuthTest
{
protected:
    // Logging in through the manager and telling the app bloc are separate steps here; the wait
    // makes sure that the bloc's state carries the address before a screen is built.
    void signIn()
    {
        await(device->manager->login(kEmail, kPassword));
        appBloc->add(AppEvent::emailChanged(kEmail));
        ASSERT_TRUE(waitUntil([this] { return appBloc->state().email == kEmail; }));
        // Drops the requests made by the login, so that later checks see only what the test itself
        // caused.
        server->clearRequests();
    }
    // Types the password into the first stage and checks it; answers its dialog, if any.
    void verify(PasswordStageForm *form, const QString &password)
    {
        type(form->passwordField(), password);
        form->verifyButton()->setFocus();
        // Armed before the click because the dialog may open inside it. A correct password opens
        // none, and the answer then stays unused.
        MessageDialogTestSeam::answerNextWithButton(0);
        QTest::mouseClick(form->verifyButton(), Qt::LeftButton);
        // The field is read-only while the check runs. Without this pause the wait below could
        // succeed before the check has even begun.
        QTest::qWait(20);
        ASSERT_TRUE(waitUntil([&] { return !form->passwordField()->lineEdit()->isReadOnly(); }));
        QTest::qWait(20);
    }
};

TEST_F(AccountChangesTest, ChangeOfEmail)
{
    // Signed out: a wrong password without asking the service.
    {
        // The block destroys this screen before the sign-in, so the test proper starts with a
        // fresh one. Even the right password is refused here, since no account is signed in on the
        // device.
        ChangeEmailScreen screen(services());
        show(screen);
        verify(screen.body()->passwordForm(), kPassword);
        EXPECT_EQ(lastDialogTitle(), authText("password_not_correct_title"));
        EXPECT_TRUE(server->requests().isEmpty());
        MessageDialogTestSeam::clear();
    }
    signIn();
    ChangeEmailScreen screen(services());
    show(screen);
    ChangeEmailBody *body = screen.body();
    verify(body->passwordForm(), QStringLiteral("not-it"));
    EXPECT_EQ(lastDialogTitle(), authText("password_not_correct_title"));
    // After a refusal the focus is back in the password field and the e-mail stage stays closed,
    // so the user can simply type again.
    EXPECT_TRUE(hasFocus(body->passwordForm()->passwordField()));
    EXPECT_FALSE(body->showsEmailStage());
    MessageDialogTestSeam::clear();

    // Sync switched off by the user stays off: confirming the password is no new sign-in.
    await(device->config->setSyncEnabled(false));
    // The leading space must be ignored, because the same password without it is the correct one.
    verify(body->passwordForm(), QStringLiteral(" ") + kPassword);
    ASSERT_TRUE(waitUntil([&] { return body->showsEmailStage(); }));
    EXPECT_FALSE(await(device->config->isSyncEnabled()));
    // After the check the device must hold the token that the service currently has for the
    // account, or its next requests would be refused.
    EXPECT_EQ(device->token(), server->tokenOf(kEmail));
    EXPECT_TRUE(body->emailField()->text().isEmpty());
    EXPECT_FALSE(body->changeButton()->isButtonEnabled());

    server->addAccount(QStringLiteral("taken@example.org"), QStringLiteral("pw-other"));
    // Differs from the registered address only in capitals, and has to count as the same account.
    type(body->emailField(), QStringLiteral("Taken@Example.org"));
    MessageDialogTestSeam::answerNextWithButton(0);
    QTest::mouseClick(body->changeButton(), Qt::LeftButton);
    // The seam is disarmed once a dialog has used the answer, so this waits for the dialog to have
    // been shown and closed.
    ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    EXPECT_EQ(lastDialogTitle(), authText("account_already_exists"));
    QTest::qWait(20);
    EXPECT_TRUE(hasFocus(body->emailField()));
    EXPECT_TRUE(body->showsEmailStage());
    MessageDialogTestSeam::clear();

    type(body->emailField(), QStringLiteral(" New@Example.ORG "));
    MessageDialogTestSeam::answerNextWithButton(0);
    QTest::mouseClick(body->changeButton(), Qt::LeftButton);
    // The pop and the message are waited for separately, so the test does not depend on which
    // comes first.
    ASSERT_TRUE(waitUntil([&] { return navigation.contains(QStringLiteral("pop")); }));
    ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    EXPECT_EQ(lastDialogTitle(), authText("email_changed"));
    EXPECT_EQ(device->login(), QStringLiteral("new@example.org"));
    EXPECT_TRUE(server->hasAccount(QStringLiteral("new@example.org")));
    // The app bloc has to follow the change as well, or the rest of the program would go on
    // showing the old address.
    ASSERT_TRUE(waitUntil([this] { return appBloc->state().email == QStringLiteral("new@example.org"); }));
}

TEST_F(AccountChangesTest, ChangeOfPassword)
{
    signIn();
    ChangePasswordScreen screen(services());
    show(screen);
    ChangePasswordBody *body = screen.body();
    verify(body->passwordForm(), QStringLiteral("not-it"));
    EXPECT_EQ(lastDialogTitle(), authText("password_not_correct_title"));
    // Only the change endpoint is examined, so a request made just to check the password would not
    // matter.
    EXPECT_TRUE(server->requestsTo(QStringLiteral("auth/password/change/")).isEmpty());
    MessageDialogTestSeam::clear();

    verify(body->passwordForm(), kPassword);
    ASSERT_TRUE(waitUntil([&] { return body->showsNewPasswordStage(); }));
    // The two entries agree, so the only thing wrong is the length, and that error appears on the
    // click.
    type(body->password1Field(), QStringLiteral("abc"));
    type(body->password2Field(), QStringLiteral("abc"));
    QTest::mouseClick(body->changeButton(), Qt::LeftButton);
    EXPECT_EQ(body->password1Field()->errorText(), authText("short_password_error"));
    // Now "abc" and "abcd" differ. This error appears without a click, with the text at the second
    // field and the first one marked too.
    type(body->password2Field(), QStringLiteral("abcd"));
    EXPECT_EQ(body->password2Field()->errorText(), authText("you_entered_different_passwords"));
    EXPECT_TRUE(body->password1Field()->isMarkedInvalid());
    QTest::mouseClick(body->changeButton(), Qt::LeftButton);
    // Neither the short nor the differing passwords may have reached the service.
    EXPECT_TRUE(server->requestsTo(QStringLiteral("auth/password/change/")).isEmpty());

    // A refusal is never reported as a success.
    type(body->password1Field(), QStringLiteral("new-pass-1"));
    type(body->password2Field(), QStringLiteral("new-pass-1"));
    // The refusal is used up by this one request, so the second attempt with the same entries goes
    // through.
    server->failNext(403, R"({"detail":"Not allowed."})", 1, QStringLiteral("auth/password/change/"));
    MessageDialogTestSeam::answerNextWithButton(0);
    QTest::mouseClick(body->changeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    EXPECT_EQ(lastDialogTitle(), authText("network_error_title"));
    EXPECT_TRUE(navigation.isEmpty());
    // The service must still hold the old password, and the empty navigation shows that the screen
    // stayed open.
    EXPECT_EQ(server->passwordOf(kEmail), kPassword);
    MessageDialogTestSeam::clear();

    // The bloc's state is a variant, and get_if gives null while it holds another stage. The
    // second click has to wait until the form is back at its initial status after the failed
    // submission.
    ASSERT_TRUE(waitUntil([&] {
        const auto *state = std::get_if<ChangePasswordFormState>(&screen.bloc()->state());
        return state && state->status == SubmissionStatus::initial;
    }));
    MessageDialogTestSeam::answerNextWithButton(0);
    QTest::mouseClick(body->changeButton(), Qt::LeftButton);
    // Comparing the whole list, and not just looking for an entry, also catches a second pop or
    // any other navigation.
    ASSERT_TRUE(waitUntil([&] { return navigation == QStringList { QStringLiteral("pop") }; }));
    ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    EXPECT_EQ(lastDialogTitle(), authText("password_changed"));
    // Logging in again with the new password proves that the service really took it, beyond what
    // the dialog says.
    await(device->manager->logout());
    EXPECT_NO_THROW(await(device->manager->login(kEmail, QStringLiteral("new-pass-1"))));
}

TEST_F(AccountChangesTest, DeletionOfTheAccount)
{
    // Counted before the sign-in, because the database may already hold projects that do not
    // belong to the account. The deletion must bring the count back to this number, not to zero.
    const qsizetype systemProjects =
        await(device->database->getAllObjects<QVProject>({ QVObjectState::active })).size();
    signIn();
    QVProject project;
    project.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    project.title = QStringLiteral("Garden");
    project.creationDate = project.changedDate = QDateTime::currentDateTime();
    await(device->database->saveObject(project));
    const QString attachment = await(device->files->getFilePath(QStringLiteral("note.txt")));
    {
        // The inner block closes the file before the deletion runs; some platforms refuse to
        // remove a file that is still open.
        QFile file(attachment);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("hello");
    }
    DeleteAccountScreen screen(services());
    show(screen);
    DeleteAccountBody *body = screen.body();
    // Submits once and waits until the attempt is over. The status is also none before the attempt
    // starts, so the bloc must not be busy either; the last pause leaves time for the dialog and
    // the focus change.
    const auto submit = [&](const QString &password) {
        type(body->passwordField(), password);
        MessageDialogTestSeam::answerNextWithButton(0);
        QTest::mouseClick(body->deleteButton(), Qt::LeftButton);
        waitUntil([&] {
            return screen.bloc()->state().status == DeleteAccountStatus::none && !screen.bloc()->isBusy();
        });
        QTest::qWait(30);
    };

    // Three characters are rejected by the form itself, so not a single request is sent.
    submit(QStringLiteral("abc"));
    EXPECT_EQ(body->passwordField()->errorText(), authText("short_password_error"));
    EXPECT_TRUE(server->requests().isEmpty());
    MessageDialogTestSeam::clear();

    submit(QStringLiteral("not-it"));
    EXPECT_EQ(lastDialogTitle(), authText("password_not_correct_title"));
    EXPECT_TRUE(hasFocus(body->passwordField()));
    EXPECT_TRUE(server->hasAccount(kEmail));
    MessageDialogTestSeam::clear();

    // 403 is a refusal by the service, while 0 stands here for a connection dropped without an
    // answer. After both, the account, login, token and app state must be untouched, because the
    // service has not confirmed the deletion.
    for (const int status : { 403, 0 }) {
        SCOPED_TRACE(status);
        if (status)
            server->failNext(status, R"({"detail":"Not allowed."})", 1, QStringLiteral("account/delete/"));
        else
            server->dropNext(1, QStringLiteral("account/delete/"));
        submit(kPassword);
        EXPECT_EQ(lastDialogTitle(), authText("network_error_title"));
        EXPECT_TRUE(server->hasAccount(kEmail));
        EXPECT_EQ(device->login(), kEmail);
        EXPECT_TRUE(device->token());
        EXPECT_EQ(appBloc->state().email, kEmail);
        EXPECT_TRUE(navigation.isEmpty());
        MessageDialogTestSeam::clear();
    }

    // Done without submit(), since a successful deletion is recognised by the move to the login
    // page and no dialog is answered here.
    type(body->passwordField(), kPassword);
    QTest::mouseClick(body->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return navigation.contains(QStringLiteral("go /login")); }));
    EXPECT_FALSE(server->hasAccount(kEmail));
    EXPECT_FALSE(device->login());
    EXPECT_FALSE(device->token());
    // The project saved above is gone while the ones counted at the start remain.
    EXPECT_EQ(await(device->database->getAllObjects<QVProject>({ QVObjectState::active })).size(),
              systemProjects);
    EXPECT_FALSE(QFile::exists(attachment));
    ASSERT_TRUE(waitUntil([this] { return !appBloc->state().email; }));
}

TEST_F(AccountChangesTest, ImportOfPreviousEditionData)
{
    signIn();
    const QString oldEmail = QStringLiteral("old@example.org");
    QVProject old;
    old.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    old.title = QStringLiteral("Old garden");
    // Going through whole seconds cuts off the milliseconds before the date is turned into JSON.
    old.creationDate = old.changedDate = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    const QJsonObject oldProject = wire_mappers::toJson(old).toJsonObject();
    // The old account has its own address and password, separate from the account that is signed
    // in and receives the data.
    server->addLegacyAccount(oldEmail, QStringLiteral("old-pass"),
                             QJsonObject { { QStringLiteral("projects"), QJsonArray { oldProject } } });
    ImportDataScreen screen(services());
    show(screen);
    ImportDataBody *body = screen.body();
    // Every attempt in this test ends in a dialog, refused or not, so the used-up answer marks its
    // end.
    const auto submit = [&] {
        MessageDialogTestSeam::answerNextWithButton(0);
        QTest::mouseClick(body->importButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
        QTest::qWait(20);
    };
    type(body->emailField(), QStringLiteral("nobody@example.org"));
    type(body->passwordField(), QStringLiteral("old-pass"));
    submit();
    EXPECT_EQ(lastDialogTitle(), authText("email_not_registered_title"));
    EXPECT_TRUE(hasFocus(body->emailField()));
    // Once spaces and capitals are removed the old address is recognised. The refusal therefore
    // moves from the e-mail to the password, and the focus with it.
    type(body->emailField(), QStringLiteral(" Old@Example.org "));
    type(body->passwordField(), QStringLiteral("not-it"));
    submit();
    EXPECT_EQ(lastDialogTitle(), authText("password_not_correct_title"));
    EXPECT_TRUE(hasFocus(body->passwordField()));
    type(body->passwordField(), QStringLiteral("old-pass"));
    submit();
    EXPECT_EQ(lastDialogTitle(), authText("import_started_title"));
    EXPECT_EQ(screen.bloc()->state().status, SubmissionStatus::success);
    const auto imports = server->requestsTo(QStringLiteral("import_legacy_data"));
    ASSERT_FALSE(imports.isEmpty());
    // The last request is the accepted one, as earlier attempts may be in the list too. It has to
    // carry the cleaned address, not the text as typed.
    EXPECT_EQ(imports.last().json().value(QStringLiteral("login")).toString(), oldEmail);
    // The import is recorded under the signed-in account, not under the old one.
    EXPECT_TRUE(server->legacyDataImported(kEmail));
    // From the success another import can be started.
    submit();
    EXPECT_EQ(lastDialogTitle(), authText("import_started_title"));

    // A 400 is a refusal: said so, and not reported as started.
    server->failNext(400, R"({"detail":"Import already running."})", 1, QStringLiteral("import_legacy_data"));
    submit();
    EXPECT_EQ(lastDialogTitle(), authText("import_refused_title"));
    EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->message, authText("import_refused_message"));
    // The refused attempt must not keep the success status left by the one before it.
    EXPECT_EQ(screen.bloc()->state().status, SubmissionStatus::initial);

    // The import runs on the service, so its project reaches the local database only through a
    // sync.
    await(device->manager->sync(true));
    // The search goes by title because the database may hold other active projects as well.
    bool arrived = false;
    for (const QVProject &project :
         await(device->database->getAllObjects<QVProject>({ QVObjectState::active })))
        arrived = arrived || project.title == QStringLiteral("Old garden");
    EXPECT_TRUE(arrived);
}

} // namespace
