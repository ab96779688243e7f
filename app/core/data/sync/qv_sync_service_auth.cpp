/*
 * Sends the account requests and stores locally what a successful one changes. Sign-in, password
 * confirmation and registration share one path: execReporting runs the request, and its result
 * handler calls storeSignIn, which saves the token and then the login. Requests made for an
 * existing session read the token first and fail with NullAuthTokenError when there is none. Some
 * requests bypass execReporting, so their errors reach the caller without a diagnostic report.
 */
#include "core/data/sync/qv_sync_service_auth.h"

#include "core/data/api/account_requests.h"
#include "core/data/api/api_exceptions.h"
#include "core/data/datasource/data_source.h"
#include "core/data/sync/null_auth_token_error.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/data/sync/sync_exceptions.h"
#include "core/domain/sync/sync_config.h"

#include <QtCore/QJsonObject>

namespace {

// Builds its own configuration on the source the transaction passes in, so both writes go through
// that source. It is a plain function and not a coroutine lambda because its arguments are copied
// into the coroutine frame, while a lambda's captures would die with the lambda.
QCoro::Task<> storeLoginIn(std::shared_ptr<DataSource> source, QString email, bool switchSyncOn)
{
    QVUnsecureSyncConfig config(source);
    co_await config.setUserLogin(email);
    // False skips the write; it does not switch sync off.
    if (switchSyncOn)
        co_await config.setSyncEnabled(true);
}

QCoro::Task<> storeEmailIn(std::shared_ptr<DataSource> source, QString email)
{
    QVUnsecureSyncConfig config(source);
    co_await config.setUserLogin(email);
}

QCoro::Task<> storeLegacyStatus(std::shared_ptr<bool> exists, QJsonValue reply)
{
    *exists = CheckLegacyUserRequest::legacyStatus(reply);
    co_return;
}

} // namespace

QVSyncServiceAuth::QVSyncServiceAuth(SyncDependencies dependencies)
    : m_deps(std::move(dependencies))
    , m_reporter(m_deps.syncConfig, m_deps.appInfo)
{ }

QCoro::Task<QString> QVSyncServiceAuth::authToken()
{
    const std::optional<QString> token = co_await m_deps.syncConfig->authToken();
    if (!token)
        throw NullAuthTokenError();
    co_return *token;
}

// Awaiting is not possible in a catch block, so the exception is kept, a server error is reported
// after the try, and the original exception is rethrown.
QCoro::Task<> QVSyncServiceAuth::execReporting(std::shared_ptr<ApiRequest> request)
{
    std::exception_ptr failure;
    bool serverError = false;
    try {
        co_await request->exec(m_deps.appInfo);
    } catch (const InternalServerErrorException &) {
        failure = std::current_exception();
        serverError = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (serverError)
        co_await m_reporter.sendServerChoked(request->requestUrl(), co_await request->bodyData());
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> QVSyncServiceAuth::storeSignIn(QString email, QJsonValue reply, bool switchSyncOn)
{
    // A reply that is not an object yields an undefined value here, so it fails the same test as a
    // missing, non-text or empty key. This happens before anything is stored, so an earlier token
    // and login survive.
    const QJsonValue key = reply.toObject().value(QStringLiteral("key"));
    if (!key.isString() || key.toString().isEmpty())
        throw MissingAuthTokenException();
    // The token first: without a credential store to keep it, no e-mail is stored either.
    co_await m_deps.syncConfig->setAuthToken(key.toString());
    co_await m_deps.dataSource->transaction(
        DataSource::TransactionAction([email, switchSyncOn](std::shared_ptr<DataSource> source) {
            return storeLoginIn(std::move(source), email, switchSyncOn);
        }));
}

QCoro::Task<> QVSyncServiceAuth::login(QString email, QString password)
{
    auto request = std::make_shared<LoginRequest>(email, password);
    request->resultHandler = [this, email](QJsonValue reply) { return storeSignIn(email, std::move(reply)); };
    co_await execReporting(request);
}

QCoro::Task<> QVSyncServiceAuth::verifyPassword(QString email, QString password)
{
    // A user who switched sync off keeps it off: confirming the password is no new sign-in.
    auto request = std::make_shared<LoginRequest>(email, password);
    request->resultHandler = [this, email](QJsonValue reply) {
        return storeSignIn(email, std::move(reply), false);
    };
    co_await execReporting(request);
}

QCoro::Task<> QVSyncServiceAuth::registerAccount(QString email, QString password)
{
    auto request = std::make_shared<RegistrationRequest>(email, password);
    request->resultHandler = [this, email](QJsonValue reply) { return storeSignIn(email, std::move(reply)); };
    co_await execReporting(request);
}

QCoro::Task<> QVSyncServiceAuth::changeEmail(QString newEmail)
{
    auto request = std::make_shared<ChangeEmailRequest>(newEmail);
    request->token = co_await authToken();
    co_await execReporting(request);
    // Reached only when the server accepted the change; after a failure the stored login keeps the
    // old address. The token and the sync switch are not touched.
    co_await m_deps.dataSource->transaction(
        DataSource::TransactionAction([newEmail](std::shared_ptr<DataSource> source) {
            return storeEmailIn(std::move(source), newEmail);
        }));
}

QCoro::Task<> QVSyncServiceAuth::changePassword(QString newPassword)
{
    // Nothing is stored afterwards: the token in use stays as it is.
    ChangePasswordRequest request(newPassword);
    request.token = co_await authToken();
    co_await request.exec(m_deps.appInfo);
}

QCoro::Task<> QVSyncServiceAuth::resetPassword(QString email)
{
    // Needs no token, so it also works while signed out.
    ResetPasswordRequest request(email);
    co_await request.exec(m_deps.appInfo);
}

QCoro::Task<> QVSyncServiceAuth::deleteAccount()
{
    // Acts on the server only; the local token and login are left in place for the caller to deal
    // with.
    DeleteAccountRequest request;
    request.token = co_await authToken();
    co_await request.exec(m_deps.appInfo);
}

QCoro::Task<> QVSyncServiceAuth::importOldData(QString email, QString password)
{
    auto request = std::make_shared<ImportLegacyDataRequest>(email, password);
    request->token = co_await authToken();
    co_await execReporting(request);
}

QCoro::Task<bool> QVSyncServiceAuth::isLegacyUserExists(QString email, QString password)
{
    // Starts as false, so the answer is no when the handler never runs. It is shared because the
    // handler's coroutine writes to it.
    auto exists = std::make_shared<bool>(false);
    CheckLegacyUserRequest request(email, password);
    request.resultHandler = [exists](QJsonValue reply) {
        return storeLegacyStatus(exists, std::move(reply));
    };
    co_await request.exec(m_deps.appInfo);
    co_return *exists;
}
