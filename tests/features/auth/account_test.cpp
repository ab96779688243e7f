// The account entry, the account menu with its logout, and the sign-in routes of the product.
#include "auth_fixture.h"
#include "core/common/localization/localization.h"
#include "core/domain/model/qv_project.h"
#include "core/presentation/navigation/app_router.h"
#include "features/auth/account_bloc.h"
#include "features/auth/account_body.h"
#include "features/auth/account_screen.h"
#include "features/auth/auth_text.h"
#include "features/auth/your_account_screen.h"
#include "internal/app_routes.h"
#include "internal/service_locator.h"
#include "support/program_services.h"

#include <QtCore/QFile>
#include <QtCore/QUuid>
#include <QtWidgets/QLabel>

using testing_support::await;
using testing_support::waitUntil;

namespace {

class AccountTest : public AuthTest
{
protected:
    // Logs in on the device and then passes the address to the app bloc, waiting until its state
    // shows it, since the two are updated separately.
    void signIn()
    {
        await(device->manager->login(kEmail, kPassword));
        appBloc->add(AppEvent::emailChanged(kEmail));
        ASSERT_TRUE(waitUntil([this] { return appBloc->state().email == kEmail; }));
    }
    // Reads the database anew on each call, so counts taken before and after a logout can be
    // compared.
    QList<QVProject> projects()
    {
        return await(device->database->getAllObjects<QVProject>({ QVObjectState::active }));
    }
};

TEST_F(AccountTest, TheEntryLeadsToRegistrationAndLogin)
{
    YourAccountScreen screen(services());
    show(screen);
    QTest::mouseClick(screen.registrationButton(), Qt::LeftButton);
    QTest::mouseClick(screen.loginButton(), Qt::LeftButton);
    // Compares the complete list, so each button must push exactly one page, in the order of the
    // clicks.
    EXPECT_EQ(navigation,
              (QStringList { QStringLiteral("push /registration"), QStringLiteral("push /login") }));
}

TEST_F(AccountTest, LogoutClearsTheAccountAndItsDataAndPopsOnce)
{
    // Projects present before the sign-in are not the account's and have to survive the logout.
    const qsizetype systemProjects = projects().size();
    signIn();
    QVProject project;
    project.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    project.title = QStringLiteral("Garden");
    project.creationDate = project.changedDate = QDateTime::currentDateTime();
    await(device->database->saveObject(project));
    const QString attachment = await(device->files->getFilePath(QStringLiteral("note.txt")));
    {
        QFile file(attachment);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("hello");
    }

    AccountScreen screen(services());
    show(screen);
    AccountBody *body = screen.body();
    EXPECT_EQ(body->emailLabel()->text(), kEmail);
    ASSERT_EQ(body->rows().size(), 4);
    QList<LogoutStatus> statuses;
    // Collects each status published from here on; the current one is not delivered on
    // subscribing, as the empty list after the cancel shows.
    screen.bloc()->listen(&screen, [&](const AccountState &state) { statuses.append(state.status); });

    // Cancelled: nothing happens.
    MessageDialogTestSeam::answerNextWithButton(1);
    // Button 1 declines. The title is read directly after the click, so the question has to be
    // asked and answered within it.
    QTest::mouseClick(body->logoutButton(), Qt::LeftButton);
    EXPECT_EQ(lastDialogTitle(), authText("logout_title"));
    // Gives a logout started by mistake the time to publish a status before the list is checked.
    QTest::qWait(20);
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_EQ(device->login(), kEmail);

    MessageDialogTestSeam::answerNextWithButton(0);
    QTest::mouseClick(body->logoutButton(), Qt::LeftButton);
    // A complete logout publishes three statuses, the last of them resetting the bloc to none.
    ASSERT_TRUE(waitUntil([&] { return statuses.size() == 3; }));
    EXPECT_EQ(statuses,
              (QList<LogoutStatus> { LogoutStatus::inProgress, LogoutStatus::success, LogoutStatus::none }));
    // The active timing has to be reloaded before the screen is popped, and the whole-list
    // comparison allows only one pop.
    EXPECT_EQ(navigation, (QStringList { QStringLiteral("reloadActiveTiming"), QStringLiteral("pop") }));
    ASSERT_TRUE(waitUntil([this] { return !appBloc->state().email; }));
    EXPECT_FALSE(device->login());
    EXPECT_FALSE(device->token());
    // The sync date and switch must go along with the login, otherwise the next account would
    // inherit the sync state of this one.
    EXPECT_FALSE(await(device->config->lastSyncDate()));
    EXPECT_FALSE(await(device->manager->isSyncEnabled()));
    // Back to the number before the sign-in: the saved project is removed and the others are kept.
    EXPECT_EQ(projects().size(), systemProjects);
    EXPECT_FALSE(QFile::exists(attachment));
}

TEST_F(AccountTest, AFailingStepShowsOneDialogAndKeepsTheMenu)
{
    signIn();
    // Makes a step of the logout fail, so the run has to end in the error dialog.
    failLogout = true;
    AccountScreen screen(services());
    show(screen);
    QList<LogoutStatus> statuses;
    screen.bloc()->listen(&screen, [&](const AccountState &state) { statuses.append(state.status); });
    // The confirmation, then the error dialog; the failure may come before confirmLogout returns.
    MessageDialogTestSeam::answerNextWithButtons({ 0, 0 });
    screen.body()->confirmLogout();
    ASSERT_TRUE(waitUntil([&] { return statuses.size() == 3; }));
    // On a busy machine the error dialog may open a little after the last state.
    EXPECT_TRUE(waitUntil([&] { return !MessageDialogTestSeam::isArmed(); }));
    // The failed status is followed by none, just as success is, so another attempt can begin.
    EXPECT_EQ(statuses,
              (QList<LogoutStatus> { LogoutStatus::inProgress, LogoutStatus::failed, LogoutStatus::none }));
    EXPECT_EQ(lastDialogTitle(), authText("logout_error_title"));
    // The user stays on the menu, still shown as signed in and with the button enabled for another
    // try.
    EXPECT_TRUE(navigation.isEmpty());
    EXPECT_EQ(appBloc->state().email, kEmail);
    EXPECT_TRUE(screen.body()->logoutButton()->isButtonEnabled());
}

// The route table of the product with its real sign-in check: signed-in users who open the
// entry, the login or the registration land on the account menu.
TEST_F(AccountTest, SignedInUsersLandOnTheMenu)
{
    // Declared before the router because it supplies the routes, and so it is destroyed after it.
    const testing_support::ProgramServices program;
    // Registers the same manager that signIn() logs in, so both loops run on one router and only
    // the sign-in changes between them.
    ServiceLocator::instance().registerSingleton<SyncManager>(device->manager);
    std::unique_ptr<AppRouter> router(AppRouter::createNewRouter(program.routes(), false));
    const QStringList entries { QStringLiteral("/your_account"), QStringLiteral("/login"),
                                QStringLiteral("/registration"),
                                QStringLiteral("/registration/x@example.org") };
    // Signed out, each shows its own page.
    for (const QString &entry : entries) {
        router->go(QStringLiteral("/settings"));
        auto pushed = router->push(entry);
        Q_UNUSED(pushed);
        ASSERT_TRUE(waitUntil([&] { return router->location() == entry; })) << entry.toStdString();
    }
    signIn();
    for (const QString &entry : entries) {
        // Leaves the account menu first. Otherwise the location would still be /account from the
        // previous pass, and the wait would succeed without any redirect.
        router->go(QStringLiteral("/settings"));
        auto pushed = router->push(entry);
        Q_UNUSED(pushed);
        ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/account"); }))
            << entry.toStdString() << " stayed at " << router->location().toStdString();
    }
    // The router goes first, so no route is left that could ask for the manager. The locator is
    // shared by the whole process, and the manager must not stay registered after this fixture's
    // device is gone.
    router.reset();
    ServiceLocator::instance().unregister<SyncManager>();
}

} // namespace
