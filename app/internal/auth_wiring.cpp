/*
 * Connects the account screens to the sync engine, the credential store and the running
 * application. Account operations pass through `translated`, which swaps engine exceptions for
 * `AccountFailure` values, while navigation callbacks look up the current router on each call and
 * do nothing without one. The callbacks capture the locator by reference, so it must outlive them,
 * and they share ownership of the application object.
 */
#include "internal/auth_wiring.h"

#include "core/data/analytics/analytics_manager.h"
#include "core/data/api/api_exceptions.h"
#include "core/data/settings/qv_secure_storage.h"
#include "core/data/settings/secure_storage_exceptions.h"
#include "core/data/sync/sync_exceptions.h"
#include "core/data/sync/sync_manager.h"
#include "core/domain/sync/sync_config.h"
#include "core/domain/usecases/logout_use_case.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/navigation/app_router.h"
#include "features/shared/timer/active_timing_bloc.h"
#include "internal/app/program_application.h"
#include "internal/service_locator.h"

#include <QtCore/QPointer>

namespace {

// Runs `operation` and turns the engine's refusals into the account screens' failures.
template<typename T> QCoro::Task<T> translated(QCoro::Task<T> operation)
{
    // The handlers only note the failure, and a single throw after them reports it. An exception
    // of a type not listed passes through unchanged.
    std::optional<AccountFailure> failure;
    try {
        // A task hands over its exception when it is awaited, so the await has to stand inside the
        // `try`.
        co_return co_await std::move(operation);
    } catch (const IncorrectEmailException &) {
        failure = AccountFailure::incorrectEmail;
    } catch (const IncorrectPasswordException &) {
        failure = AccountFailure::incorrectPassword;
    } catch (const IncorrectCredentialsException &) {
        failure = AccountFailure::incorrectCredentials;
    } catch (const QV2AccountRequiredException &) {
        failure = AccountFailure::qv2AccountRequired;
    } catch (const UserAlreadyExistsException &) {
        failure = AccountFailure::userAlreadyExists;
    } catch (const EmailAlreadyExistsException &) {
        failure = AccountFailure::emailAlreadyExists;
    } catch (const PasswordIsTooShortException &) {
        failure = AccountFailure::passwordIsTooShort;
    } catch (const ThisEmailAlreadyExistsException &) {
        failure = AccountFailure::thisEmailAlreadyExists;
    } catch (const SecureStorageException &) {
        failure = AccountFailure::credentialStoreUnavailable;
    } catch (const ImportRefusedException &) {
        failure = AccountFailure::importRefused;
    }
    // Reached only through one of the handlers above, each of which sets the value.
    throw AccountFailureException(*failure);
}

void pushLocation(const ProgramApplication &shown, QString location)
{
    // The router and location are passed as parameters, not captured: parameters are kept in the
    // coroutine frame, while captures would vanish with the temporary lambda. The guarded pointer
    // turns the push into nothing if the router is gone.
    if (AppRouter *router = shown.router())
        AppErrorZone::runDetached([](QPointer<AppRouter> r, QString at) -> QCoro::Task<> {
            if (r)
                co_await r->push(at);
        }(router, std::move(location)));
}

// Puts `location` in place of the current page; where there is no page beneath, it becomes the
// only page.
void replaceTop(const ProgramApplication &shown, QString location)
{
    AppRouter *router = shown.router();
    if (!router)
        return;
    // With pages A, B and a new C, B is popped and C pushed, giving A, C. With A alone there is
    // nothing to pop, so `go` is used.
    if (!router->canPop()) {
        router->go(std::move(location));
        return;
    }
    router->pop();
    pushLocation(shown, std::move(location));
}

// Takes the manager by value so that the coroutine owns a share of it until the answer arrives;
// the caller's pointer is only a temporary.
QCoro::Task<bool> isAuthorized(std::shared_ptr<SyncManager> manager)
{
    co_return co_await manager->isAuthorized();
}

} // namespace

SyncManagerAccountService::SyncManagerAccountService(std::shared_ptr<SyncManager> manager,
                                                     std::shared_ptr<SyncConfig> config,
                                                     std::shared_ptr<QvSecureStorage> secureStorage)
    : m_manager(std::move(manager))
    , m_config(std::move(config))
    , m_secureStorage(std::move(secureStorage))
{ }

// The token that is read is discarded; what counts is whether reading throws. A missing token is
// no obstacle as long as the read itself succeeds.
QCoro::Task<> SyncManagerAccountService::requireCredentialStore()
{
    // With no storage object there is nothing to ask, and the operation goes ahead.
    if (!m_secureStorage)
        co_return;
    try {
        co_await m_secureStorage->read(QvSecureStorage::authTokenKey);
    } catch (const SecureStorageException &) {
        throw AccountFailureException(AccountFailure::credentialStoreUnavailable);
    }
}

QCoro::Task<> SyncManagerAccountService::login(QString email, QString password)
{
    // Must be awaited before the manager's `login` is called, since calling it may already start
    // the request.
    co_await requireCredentialStore();
    co_await translated(m_manager->login(std::move(email), std::move(password)));
}

QCoro::Task<std::optional<bool>> SyncManagerAccountService::registerAccount(QString email, QString password)
{
    co_await requireCredentialStore();
    const std::optional<AuthReply> reply =
        co_await translated(m_manager->registerAccount(std::move(email), std::move(password)));
    // An absent reply stays absent instead of becoming `false`, so the caller can tell "no reply"
    // from "no legacy user".
    if (!reply)
        co_return std::nullopt;
    co_return reply->legacyUserExists;
}

QCoro::Task<> SyncManagerAccountService::resetPassword(QString email)
{
    // No store check comes first here, unlike login and registration, but a storage exception from
    // the engine is still translated.
    co_await translated(m_manager->resetPassword(std::move(email)));
}

QCoro::Task<std::optional<QString>> SyncManagerAccountService::userLogin()
{
    // Read directly from the configuration without translation, so its exceptions reach the caller
    // as they are.
    co_return co_await m_config->userLogin();
}

QCoro::Task<> SyncManagerAccountService::checkCredentials(QString email, QString password)
{
    co_await translated(m_manager->checkCredentials(std::move(email), std::move(password)));
}

QCoro::Task<> SyncManagerAccountService::changeEmail(QString newEmail)
{
    co_await translated(m_manager->changeEmail(std::move(newEmail)));
}

QCoro::Task<> SyncManagerAccountService::changePassword(QString newPassword)
{
    co_await translated(m_manager->changePassword(std::move(newPassword)));
}

QCoro::Task<> SyncManagerAccountService::deleteAccount()
{
    co_await translated(m_manager->deleteAccount());
}

QCoro::Task<> SyncManagerAccountService::importOldData(QString email, QString password)
{
    co_await translated(m_manager->importOldData(std::move(email), std::move(password)));
}

AuthDependencies AuthWiring::services(ServiceLocator &locator)
{
    AuthDependencies services;
    // Each call makes a new adapter over services fetched from the locator at that time. The
    // adapter keeps no state of its own beyond those pointers.
    services.accountService = [&locator]() -> std::shared_ptr<AccountService> {
        return std::make_shared<SyncManagerAccountService>(
            locator.get<SyncManager>(), locator.get<SyncConfig>(), locator.get<QvSecureStorage>());
    };
    const std::shared_ptr<const ProgramApplication> shown = ProgramApplication::of(locator);
    services.appBloc = [shown] { return shown->appBloc(); };
    services.logoutUseCase = [&locator] { return locator.get<LogoutUseCase>(); };
    // If the timing bloc has not been made, there is nothing to reload and the call does nothing.
    services.reloadActiveTiming = [shown] {
        if (ActiveTimingBloc *timing = shown->made<ActiveTimingBloc>())
            timing->add(ATBRequestDataEvent {});
    };
    services.sendAccountCreationEvent = [&locator] {
        // Sent detached, so the account screen does not wait for analytics.
        AppErrorZone::runDetached(locator.get<AnalyticsManager>()->sendAccountCreationEvent());
    };
    services.push = [shown](QString location) { pushLocation(*shown, std::move(location)); };
    // The first page is never popped: without a page beneath it the call is ignored.
    services.pop = [shown] {
        if (AppRouter *router = shown->router(); router && router->canPop())
            router->pop();
    };
    services.replace = [shown](QString location) { replaceTop(*shown, std::move(location)); };
    services.go = [shown](QString location) {
        if (AppRouter *router = shown->router())
            router->go(std::move(location));
    };
    services.closeAndReplace = [shown](QString location) {
        AppRouter *router = shown->router();
        if (!router)
            return;
        // Removes the current page and then replaces the one below. From A, B, C with a new D, C
        // is popped, then B gives way to D, leaving A, D. From A, B only A remains after the pop,
        // so D becomes the only page.
        if (router->canPop())
            router->pop();
        replaceTop(*shown, std::move(location));
    };
    services.mainContext = [shown]() -> QWidget * { return shown->navigatorContext(); };
    services.isSignedIn = [&locator] { return isAuthorized(locator.get<SyncManager>()); };
    return services;
}
