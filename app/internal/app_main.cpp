/*
 * Takes a launch from service set-up to a visible root view and turns failures into messages.
 * `run` awaits the initializer first, because the later settings lookup depends on the services it
 * registers; then it prepares the window, starts the links, shows the view and opens any start-up
 * notices. An exception anywhere in that sequence is kept, reported to the error zone and shown by
 * the caller's handler or a plain message box. Database failures while running go through a
 * callback that `installErrorZone` registers. Both routes word database failures with the same
 * message function.
 */
#include "internal/app_main.h"

#include "core/common/localization/localization.h"
#include "core/data/analytics/analytics_manager.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/settings/preferences_store.h"
#include "core/data/settings/preferences_theme_mode_store.h"
#include "core/domain/repository/database_exception.h"
#include "core/domain/settings/app_settings.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/bloc/bloc_base.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "internal/deep_links/deep_links_wiring.h"
#include "internal/root_view.h"
#include "internal/service_locator.h"
#include "internal/single_instance_server.h"
#include "internal/task_editor_wiring.h"
#include "internal/window/window_manager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace {

// Counted from the moment `run` arms the timer, after the initializer and the window are ready,
// not from process start.
constexpr int deepLinksDelayMs = 50;

// A plain message box with one button whose press ends the process with `exitCode`: it needs
// nothing of the application, which may not have started.
void showFatalMessage(QWidget *window, const QString &title, const QString &message, int exitCode)
{
    // The window may be null, so the box cannot count on a parent to delete it; the
    // delete-on-close attribute frees it instead.
    auto *box = new QMessageBox(window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Critical);
    box->setWindowTitle(title);
    box->setText(message);
    // A path or error text may contain characters such as `<` or `&`; automatic format detection
    // could read them as markup.
    box->setTextFormat(Qt::PlainText);
    box->addButton(translate(QStringLiteral("ok_thanks")), QMessageBox::AcceptRole);
    // `finished` fires however the box is closed, by the button or by Escape, so no way of
    // dismissing it leaves the process running.
    QObject::connect(box, &QMessageBox::finished, QCoreApplication::instance(),
                     [exitCode] { QCoreApplication::exit(exitCode); });
    // Returns at once; the exit code is delivered later from the event loop, which must therefore
    // be running.
    box->open();
}

using DatabaseFailure = DatabaseException::Failure;

// Rethrowing is how the type inside an exception pointer is recovered. The pointer must hold an
// exception: rethrowing a null one is undefined. Anything but a `DatabaseException` counts as
// `other`.
DatabaseFailure databaseFailureOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DatabaseException &databaseError) {
        return databaseError.failure();
    } catch (...) {
        return DatabaseFailure::other;
    }
}

// Usable at any stage of start-up: without a registered data source, or with one that is not a
// database, the default path is named. Separators are made native, so on Windows `C:/data/a.db`
// reads `C:\data\a.db`.
QString databaseFilePath()
{
    ServiceLocator &locator = ServiceLocator::instance();
    if (locator.isRegistered<DataSource>())
        if (const auto database = std::dynamic_pointer_cast<DatabaseDataSource>(locator.get<DataSource>()))
            return QDir::toNativeSeparators(database->databaseFilePath());
    return QDir::toNativeSeparators(DatabaseDataSource::defaultDatabaseFilePath());
}

// A full disk or a file that may not be written leaves everything stored readable: the program
// goes on, and each failed save says why. Anything else leaves the database in doubt.
bool programCanGoOn(DatabaseFailure failure)
{
    return failure == DatabaseFailure::readOnly || failure == DatabaseFailure::full;
}

} // namespace

// Only stores callbacks. Services and the window are looked up when an error arrives, so this can
// be called before either exists.
void AppMain::installErrorZone()
{
    BlocBase::setUncaughtErrorHandler(&AppErrorZone::report);
    AppErrorZone::setReporter([](QString error, QString stackTrace) -> QCoro::Task<> {
        // Before the registrations there is nobody to report to.
        if (!ServiceLocator::instance().isRegistered<AnalyticsManager>())
            co_return;
        // The shared pointer lives in the coroutine frame and keeps the manager alive until the
        // send has completed.
        const std::shared_ptr<AnalyticsManager> analytics = locate<AnalyticsManager>();
        co_await analytics->sendInternalAppErrorEvent(std::move(error), std::move(stackTrace));
    });
    AppErrorZone::setDatabaseErrorDialog([](std::exception_ptr error) {
        WindowManager *windowManager = WindowManager::instance();
        showDatabaseError(windowManager ? windowManager->window() : nullptr, std::move(error));
    });
}

QString AppMain::windowTitle()
{
    // The edition number is appended after translation, so it is the same in every language.
    return translate(QStringLiteral("quorvel")) + QStringLiteral(" 2");
}

// The arguments are taken by value so that they survive suspension. `root` is a guarded pointer
// because the view can be destroyed during an await; when that is noticed, the sequence ends
// quietly and no failure is shown.
QCoro::Task<> AppMain::run(QPointer<RootView> root, Options options)
{
    std::exception_ptr failure;
    try {
        AppInitializer initializer(options.startup);
        co_await initializer.init();
        if (!root)
            co_return;

        WindowManager &windowManager = WindowManager::ensureInitialized(root->window());
        // A false result skips only the minimum size and the title; the rest of the start-up still
        // runs.
        if (co_await windowManager.waitUntilReadyToShow()) {
            windowManager.setMinimumSize(minimumWindowSize);
            // The manager is the timer's context, so a manager destroyed within the delay cancels
            // the call. The title is translated when the timer fires.
            QTimer::singleShot(titleDelayMs, &windowManager,
                               [manager = &windowManager] { manager->setTitle(windowTitle()); });
        }
        WindowsSingleInstance::init(windowManager.window());
        TaskEditorWiring::guardQuit(windowManager);
        // Links wait for the main navigator themselves, so they may start before the root view.
        QTimer::singleShot(deepLinksDelayMs, QCoreApplication::instance(),
                           [arguments = options.arguments] { DeepLinksWiring::start(arguments); });

        // Both values are awaited before the view is shown because `showApplication` takes them as
        // arguments. An empty theme mode means that none was returned by the store.
        const std::optional<ThemeMode> savedThemeMode = co_await PreferencesThemeModeStore().savedThemeMode();
        const std::shared_ptr<AppSettings> settings = locate<AppSettings>();
        const bool needsShowOnboarding = co_await settings->value(AppSettingKeys::needsShowOnboarding);
        if (!root)
            co_return;
        root->showApplication(savedThemeMode, needsShowOnboarding);
        // Set after `showApplication` returns, so an exception from it is still reported with the
        // application marked as not shown.
        AppErrorZone::setApplicationShown(true);
        showSetAsidePreferences(root->window());
        showReadOnlyDatabase(root->window());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // Reported like any other uncaught error; the application cannot run without its start-up.
    AppErrorZone::report(failure);
    // The view may be gone by now, in which case the message has no parent window. A handler given
    // in the options replaces the default box entirely, including its exit with code 1.
    QWidget *window = root ? root->window() : nullptr;
    if (options.startupFailed)
        options.startupFailed(window);
    else
        showStartupFailure(window, failure);
}

void AppMain::showSetAsidePreferences(QWidget *window)
{
    // Told once: the lists empty when they are read.
    const bool setAside = !PreferencesStore::takeSetAsideFiles().isEmpty();
    // Taken before the early return, so both lists are emptied whichever message is chosen.
    const QStringList unreadable = PreferencesStore::takeUnreadableFiles();
    if (!setAside && unreadable.isEmpty())
        return;
    // Unreadable files take precedence, and only the first is named: with one file set aside and
    // two unreadable, the user sees a single dialog with the first unreadable path.
    const QString message = unreadable.isEmpty()
        ? translate(QStringLiteral("preferences_reset_description"))
        : translate(QStringLiteral("preferences_unreadable_description"))
              .arg(QDir::toNativeSeparators(unreadable.first()));
    const MDButtonInfo close { translate(QStringLiteral("ok_thanks")), true, [] {} };
    // The dialog runs on its own, so start-up completes without waiting for the user to close it.
    AppErrorZone::runDetached(
        showErrorDialog(window, message, translate(QStringLiteral("preferences_reset_title")), { close }));
}

void AppMain::showReadOnlyDatabase(QWidget *window)
{
    ServiceLocator &locator = ServiceLocator::instance();
    if (!locator.isRegistered<DataSource>() || !locator.get<DataSource>()->isReadOnly())
        return;
    const MDButtonInfo close { translate(QStringLiteral("ok_thanks")), true, [] {} };
    AppErrorZone::runDetached(showErrorDialog(
        window, translate(QStringLiteral("database_opened_read_only_description")).arg(databaseFilePath()),
        translate(QStringLiteral("database_opened_read_only_title")), { close }));
}

QString AppMain::databaseFailureMessage(std::exception_ptr error)
{
    const QString path = databaseFilePath();
    // Each failure is listed without a default branch, which lets the compiler point out a newly
    // added one. `other` leaves the switch for the general message.
    switch (databaseFailureOf(error)) {
    case DatabaseFailure::damaged:
        return translate(QStringLiteral("database_damaged_description")).arg(path);
    case DatabaseFailure::cannotOpen:
        return translate(QStringLiteral("database_cannot_open_description")).arg(path);
    case DatabaseFailure::readOnly:
        return translate(QStringLiteral("database_read_only_description")).arg(path);
    case DatabaseFailure::full:
        return translate(QStringLiteral("database_full_description")).arg(path);
    case DatabaseFailure::other:
        break;
    }
    // Passing both values in one call fills the places in a single pass, so a path that itself
    // contains `%2` is not altered by the second value.
    return translate(QStringLiteral("database_failed_description"))
        .arg(path, AppErrorZone::describe(error).first);
}

void AppMain::showStartupFailure(QWidget *window, std::exception_ptr error)
{
    // The kind is checked before the message is built, so only database errors reach the
    // classification; the rest get a general text without details.
    showFatalMessage(window, translate(QStringLiteral("error_title")),
                     AppErrorZone::isDatabaseError(error)
                         ? databaseFailureMessage(error)
                         : translate(QStringLiteral("unknown_error_description")),
                     1);
}

void AppMain::showDatabaseError(QWidget *window, std::exception_ptr error)
{
    // Decided now and captured as a plain flag, because the button is pressed after this function
    // has returned.
    const bool goOn = programCanGoOn(databaseFailureOf(error));
    const MDButtonInfo close { translate(QStringLiteral("close")), true, [goOn] {
                                  if (!goOn)
                                      QCoreApplication::exit(0);
                              } };
    AppErrorZone::runDetached(showErrorDialog(window, databaseFailureMessage(error),
                                              translate(QStringLiteral("error_title")), { close }));
}
