/*
 * Deletes the account on the service, then runs the logout steps, and folds every outcome into
 * three result values. Without a logout use case the deletion alone counts as success.
 */
#include "features/auth/delete_account_use_case.h"

#include "core/common/qv_exception.h"
#include "core/domain/usecases/logout_use_case.h"
#include "features/auth/account_service.h"
#include "features/auth/deferred_error_report.h"

DeleteAccountUseCase::DeleteAccountUseCase(std::shared_ptr<AccountService> service,
                                           std::shared_ptr<LogoutUseCase> logout)
    : m_service(std::move(service))
    , m_logout(std::move(logout))
{ }

QCoro::Task<DeleteAccountErrorType> DeleteAccountUseCase::call()
{
    std::exception_ptr unexpected;
    try {
        // A refusal throws out of this line, which is what keeps the logout steps from running.
        co_await m_service->deleteAccount();
        // The account is gone on the service; what is left here goes too.
        if (m_logout && !co_await m_logout->call())
            throw QVException(QStringLiteral("The local clean-up after deleting the account failed"));
        co_return DeleteAccountErrorType::none;
    } catch (const AccountFailureException &error) {
        // A wrong password is an ordinary answer for the user, so it is returned without a report.
        if (error.failure() == AccountFailure::incorrectPassword)
            co_return DeleteAccountErrorType::incorrectPassword;
        unexpected = std::current_exception();
    } catch (...) {
        unexpected = std::current_exception();
    }
    reportOnNextTurn(unexpected);
    co_return DeleteAccountErrorType::networkError;
}
