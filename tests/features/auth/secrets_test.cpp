// Passwords and the token stay out of logs, the preferences and the database; without a
// credential store nobody is signed in and the user is told why.
#include "auth_fixture.h"
#include "core/common/localization/localization.h"
#include "features/auth/login_use_case.h"
#include "features/auth/registration_use_case.h"

#include <QtCore/QDirIterator>
#include <QtCore/QLoggingCategory>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// A Qt message handler is a plain function pointer and cannot carry state, so the captured lines
// live in this function's static list. The list outlives a test and has to be cleared by whoever
// uses it.
QStringList &capturedLog()
{
    static QStringList log;
    return log;
}

void capture(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // The category may be null and is then replaced by an empty text; otherwise it stands before
    // the message, separated by a space.
    capturedLog().append(QString::fromUtf8(context.category ? context.category : "") + QLatin1Char(' ') +
                         message);
}

// Every file below `folder`, as bytes.
QByteArray contentsOf(const QString &folder)
{
    // Unreadable files are skipped silently, which is why the caller checks that the result is not
    // empty.
    QByteArray all;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

class SecretsTest : public AuthTest
{ };

TEST_F(SecretsTest, NoPasswordOrTokenIsLoggedOrWrittenToAFile)
{
    const QString newEmail = QStringLiteral("new@example.org");
    // Long, unusual passwords, so that finding one in the log or in a file cannot be a
    // coincidence.
    const QString newPassword = QStringLiteral("Zebra-Orbit-7731");
    const QString wrongPassword = QStringLiteral("Quartz-Lantern-5520");
    capturedLog().clear();
    // Every category of the application; the fake server's own request log is not the program's.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true\n*.info=true\nqt.httpserver*=false"));
    // The handler is global to the process, so the previous one is kept and put back before the
    // results are examined.
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    const auto account = services().accountService;
    RegistrationUseCase registration(account());
    LoginUseCase login(account());

    EXPECT_EQ(await(registration.call(newEmail, newPassword)), RegistrationErrorType::none);
    // The new account has to be signed out first, so that the attempts below start from a
    // signed-out device.
    EXPECT_TRUE(await(logoutUseCase()->call()));
    // Refusals and server failures are logged and reported; their texts carry no password.
    EXPECT_EQ(await(login.call(kEmail, wrongPassword)), LoginErrorType::incorrectPassword);
    // The same wrong password is now met by a server failure instead of a refusal, which takes the
    // other error path and its own log texts.
    server->failNext(500, "{}", 1, QStringLiteral("auth/login/"));
    EXPECT_EQ(await(login.call(kEmail, wrongPassword)), LoginErrorType::networkError);
    EXPECT_EQ(await(login.call(kEmail, kPassword)), LoginErrorType::none);
    QTest::qWait(50); // the deferred reports
    const QString token = server->tokenOf(kEmail);
    const QString newToken = server->tokenOf(newEmail);
    // Ties the searched token to the one the device really holds; a search for an unrelated text
    // would pass without proving anything.
    EXPECT_EQ(device->token(), token);
    // A full synchronisation sends authorised requests and writes the database, giving the token
    // more places in which it could turn up.
    await(device->manager->sync(true));
    EXPECT_TRUE(await(logoutUseCase()->call()));

    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    const QString log = capturedLog().join(QLatin1Char('\n'));
    // An empty log would let all the searches below succeed, so capturing nothing counts as a
    // failure. The same holds for the files.
    EXPECT_FALSE(log.isEmpty()) << "the log was not captured";
    const QByteArray files = contentsOf(device->folder.path()) + contentsOf(settingsFolder.path());
    EXPECT_FALSE(files.isEmpty());
    for (const QString &secret : { newPassword, wrongPassword, kPassword, token, newToken }) {
        SCOPED_TRACE(secret.toStdString());
        EXPECT_FALSE(log.contains(secret));
        // Goes through the log once more, line by line, to show which line holds the secret, cut
        // to 300 characters.
        for (const QString &line : capturedLog())
            if (line.contains(secret))
                ADD_FAILURE() << line.left(300).toStdString();
        // The files are searched as raw bytes, so the secret is converted to UTF-8 first.
        EXPECT_FALSE(files.contains(secret.toUtf8()));
    }
}

class NoKeyringTest : public AuthTest
{
protected:
    // Hands the fixture a credential store that is missing, in place of its usual one; everything
    // else stays as in the other tests.
    std::shared_ptr<QvSecureStorage> keyring() override { return std::make_shared<MissingKeyring>(); }
};

TEST_F(NoKeyringTest, SigningInFailsBeforeAnythingIsSentOrStored)
{
    const auto account = services().accountService;
    LoginUseCase login(account());
    RegistrationUseCase registration(account());
    // Valid credentials are used on purpose: the missing store has to be the only reason for the
    // failure.
    EXPECT_EQ(await(login.call(kEmail, kPassword)), LoginErrorType::credentialStoreUnavailable);
    EXPECT_EQ(await(registration.call(QStringLiteral("new@example.org"), QStringLiteral("pass-1234"))),
              RegistrationErrorType::credentialStoreUnavailable);
    // The prefix covers login and registration alike. An account created before the store was
    // checked would exist on the server while the user could not be signed in to it.
    EXPECT_TRUE(server->requestsTo(QStringLiteral("auth/")).isEmpty());
    EXPECT_FALSE(server->hasAccount(QStringLiteral("new@example.org")));
    EXPECT_FALSE(device->login());
    // The result must differ from its key, which shows that the message telling the user about the
    // keyring has a text of its own.
    EXPECT_NE(translate(QStringLiteral("system_keyring_required_msg")),
              QStringLiteral("system_keyring_required_msg"));
}

} // namespace
