/*
 * Gives the account tests a whole app environment: a fake cloud service on loopback, a device with
 * its own database and credential store, and the app state holder over both. SetUp builds them in
 * that order, since the service's origin has to be in the environment before the device creates
 * its HTTP client. TearDown takes them down in reverse, so that nothing still running reaches an
 * object already gone. The screens get their collaborators as callbacks from services(), and these
 * read the fixture's members when called. Navigation requests are not carried out but appended as
 * text to one list, which the tests compare entry by entry.
 */
#pragma once

#include "core/data/api/async_work_poller.h"
#include "core/data/api/http_client.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/file_storage/local_file_storage.h"
#include "core/data/settings/in_memory_secure_storage.h"
#include "core/data/settings/secure_storage_exceptions.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/data/sync/qv_secure_sync_config.h"
#include "core/data/sync/sync_manager.h"
#include "core/domain/usecases/logout_use_case.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "fake_cloud/fake_cloud_server.h"
#include "features/auth/auth_button.h"
#include "features/auth/auth_dependencies.h"
#include "features/auth/auth_text_field.h"
#include "internal/auth_wiring.h"
#include "support/test_support.h"

#include <QtNetwork/QNetworkAccessManager>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

// A credential store that is not there, as on a desktop without a keyring service.
class MissingKeyring : public QvSecureStorage
{
public:
    QCoro::Task<std::optional<QString>> read(QString) override
    {
        throw SecureStorageException(QStringLiteral("No keyring service"));
        // The co_return is never reached, yet it makes the function a coroutine: the exception is
        // kept in the task and surfaces where the caller awaits it, not during the call.
        co_return std::nullopt;
    }
    QCoro::Task<> write(QString, std::optional<QString>) override
    {
        throw SecureStorageException(QStringLiteral("No keyring service"));
        co_return;
    }
};

// One device: its database, its own credential store, the attachment store and the sync manager.
struct AuthDevice
{
    // The member initializers have run before this body, so folder, database, store and config
    // exist here. The manager is left to the body because the database has to be opened first.
    explicit AuthDevice(std::shared_ptr<QvSecureStorage> store)
        : secure(std::move(store))
    {
        testing_support::await(database->initWith(folder.databasePath()));
        SyncDependencies dependencies { .changes = std::make_shared<DataChangeNotifier>(),
                                        .dataSource = database,
                                        .syncConfig = config,
                                        .fileStorage = files };
        dependencies.appInfo.client = getHttpClient();
        manager = std::make_shared<SyncManager>(dependencies);
    }
    // Members are destroyed after this body, the folder last because it is declared first, so the
    // database is closed while its folder still exists.
    ~AuthDevice() { testing_support::await(database->close()); }

    std::optional<QString> login() { return testing_support::await(config->userLogin()); }
    std::optional<QString> token()
    {
        // Reads the credential store directly and not through the config, so a test sees what was
        // really stored.
        return testing_support::await(secure->read(QvSecureStorage::authTokenKey));
    }

    testing_support::TempFolder folder;
    std::shared_ptr<DatabaseDataSource> database =
        std::make_shared<DatabaseDataSource>(folder.databasePath());
    // Has to stay above config, whose initializer passes it on: members are initialized in the
    // order of declaration.
    std::shared_ptr<QvSecureStorage> secure;
    std::shared_ptr<QVSecureSyncConfig> config =
        std::make_shared<QVSecureSyncConfig>(std::static_pointer_cast<DataSource>(database), secure);
    std::shared_ptr<LocalFileStorage> files = std::make_shared<LocalFileStorage>(folder.path());
    std::shared_ptr<SyncManager> manager;
};

// The fake cloud service on loopback with one account, one device signed out, and the app-wide
// state holder over that device. What the screens ask of the navigation is written down.
class AuthTest : public ::testing::Test
{
protected:
    static inline const QString kEmail = QStringLiteral("ann@example.org");
    static inline const QString kPassword = QStringLiteral("secret-1");

    void SetUp() override
    {
        server = std::make_unique<fake_cloud::FakeCloudServer>();
        ASSERT_TRUE(server->start());
        qputenv("QV_API_ORIGIN", server->origin().toUtf8());
        qputenv("QV_ALLOW_LOOPBACK_HTTP", "1");
        server->addAccount(kEmail, kPassword);
        // The interval is a static setting shared by the whole process, which is why TearDown puts
        // 15 seconds back.
        AsyncWorkPoller::setPollInterval(std::chrono::milliseconds(1));
        // The virtual call sits in SetUp and not in a constructor, so an override of keyring() in
        // a derived fixture takes effect.
        device = std::make_unique<AuthDevice>(keyring());
        testing_support::await(settings->init());
        AppBlocDependencies appServices;
        // The callbacks look up the device on each call, so they must not run after it is gone;
        // TearDown deletes the state holder first.
        appServices.syncManager = [this]() -> std::shared_ptr<SyncRunner> { return device->manager; };
        appServices.syncConfig = [this]() -> std::shared_ptr<SyncConfig> { return device->config; };
        appServices.appSettings = [this]() -> std::shared_ptr<AppSettings> { return settings; };
        appServices.logoutUser = [this] { return logoutUseCase()->call(); };
        appBloc = new AppBloc(appServices);
        // The holder has work of its own after construction; a test that began earlier would mix
        // with it.
        ASSERT_TRUE(testing_support::waitUntil([this] { return !appBloc->isBusy(); }));
        mainWindow.resize(900, 700);
    }

    void TearDown() override
    {
        // The seam is static, so what one test leaves in it would still be there for the next.
        MessageDialogTestSeam::clear();
        // A sign-in starts a sync, handled apart from the event queue; deleting the holder while it
        // runs would leave its frame behind, so a loaded machine gets the time the sync needs.
        EXPECT_TRUE(testing_support::waitUntil(
            [this] { return !appBloc->isBusy() && !appBloc->isSyncRequestRunning(); }, 60000));
        delete appBloc;
        // The device's client closes its connections with it, before the server goes.
        device.reset();
        // The condition never holds, so this just lets the 20 ms pass between the end of the
        // device and that of the server; the result is of no interest.
        testing_support::waitUntil([] { return false; }, 20);
        server.reset();
        qunsetenv("QV_API_ORIGIN");
        qunsetenv("QV_ALLOW_LOOPBACK_HTTP");
        AsyncWorkPoller::setPollInterval(std::chrono::seconds(15));
    }

    // Each call makes a new, empty set of entries, so no token passes from one test to another. A
    // derived fixture can return another store, such as MissingKeyring.
    virtual std::shared_ptr<QvSecureStorage> keyring()
    {
        return std::make_shared<InMemorySecureStorage>(std::make_shared<InMemorySecureStorage::Entries>());
    }

    std::shared_ptr<LogoutUseCase> logoutUseCase()
    {
        return std::make_shared<LogoutUseCase>(LogoutUseCase::Steps {
            .logout = [this]() -> QCoro::Task<> {
                // Read when the step runs, so a test can set the flag after the screen has been
                // built.
                if (failLogout) {
                    co_await device->config->userLogin(); // fails later, as a store would
                    throw std::runtime_error("the database is locked");
                }
                co_await device->manager->logout();
            },
            .updateTimer = {},
            .clearClipboard = {},
        });
    }

    AuthDependencies services()
    {
        AuthDependencies s;
        s.accountService = [this]() -> std::shared_ptr<AccountService> {
            return std::make_shared<SyncManagerAccountService>(device->manager, device->config,
                                                               device->secure);
        };
        s.appBloc = [this] { return appBloc; };
        s.logoutUseCase = [this] { return logoutUseCase(); };
        s.reloadActiveTiming = [this] { navigation.append(QStringLiteral("reloadActiveTiming")); };
        s.sendAccountCreationEvent = [this] { ++accountCreationEvents; };
        // The action, a blank and the location form one entry, such as "push /reset_password". The
        // screen stays open, since nothing really navigates.
        s.push = [this](QString at) { navigation.append(QStringLiteral("push ") + at); };
        s.pop = [this] { navigation.append(QStringLiteral("pop")); };
        s.replace = [this](QString at) { navigation.append(QStringLiteral("replace ") + at); };
        s.go = [this](QString at) { navigation.append(QStringLiteral("go ") + at); };
        s.closeAndReplace = [this](QString at) {
            navigation.append(QStringLiteral("closeAndReplace ") + at);
        };
        s.mainContext = [this] { return &mainWindow; };
        return s;
    }

    // Shows a screen as the only page of an active window.
    template<typename Screen> void show(Screen &screen)
    {
        screen.resize(900, 700);
        screen.show();
        screen.ensureBuilt();
        QApplication::setActiveWindow(&screen);
        // A failed assertion here leaves only this function, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    }

    // Sends key events, so the field reacts as it does to a user; setText would not emit
    // textEdited. The selection makes the new text replace the old, and as an empty text types no
    // key, Backspace removes the selection instead.
    static void type(AuthTextField *field, const QString &text)
    {
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), text);
        if (text.isEmpty())
            QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    }
    // Asks the window for its own focus widget, which is also known while the window is not the
    // active one.
    static bool hasFocus(AuthTextField *field) { return field->window()->focusWidget() == field->lineEdit(); }
    static QString lastDialogTitle()
    {
        const auto answered = MessageDialogTestSeam::lastAnswered();
        return answered ? answered->title : QString();
    }

    std::unique_ptr<fake_cloud::FakeCloudServer> server;
    std::unique_ptr<AuthDevice> device;
    // Declared before settings, whose initializer needs the path.
    testing_support::TempFolder settingsFolder;
    std::shared_ptr<SpAppSettings> settings = std::make_shared<SpAppSettings>(settingsFolder.path());
    // Owned by the fixture: created in SetUp and deleted by hand in TearDown, before the device
    // its callbacks use.
    AppBloc *appBloc = nullptr;
    QWidget mainWindow;
    QStringList navigation;
    int accountCreationEvents = 0;
    bool failLogout = false;
};
