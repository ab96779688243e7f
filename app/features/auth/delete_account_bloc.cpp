/*
 * Runs the deletion form: an edit or a failed check only updates the state, while a submission
 * verifies the password and then deletes the account. Progress and outcome are published as states
 * for the page to render.
 */
#include "features/auth/delete_account_bloc.h"

#include "core/domain/usecases/logout_use_case.h"
#include "features/auth/account_service.h"

DeleteAccountBloc::DeleteAccountBloc(std::function<std::shared_ptr<AccountService>()> service,
                                     std::function<std::shared_ptr<LogoutUseCase>()> logout, QObject *parent)
    : Bloc(DeleteAccountState {}, parent)
    , m_service(std::move(service))
    , m_logout(std::move(logout))
{ }

QCoro::Task<> DeleteAccountBloc::onEvent(DeleteAccountEvent event)
{
    DeleteAccountState next = state();
    if (auto *changed = std::get_if<DeleteAccountPasswordChangedEvent>(&event)) {
        next.password = changed->password;
        next.isPasswordNotEmpty = !next.password.isEmpty();
        emit(std::move(next));
        co_return;
    }
    if (std::holds_alternative<DeleteAccountValidationFailedEvent>(event)) {
        next.validationFailedOnce = true;
        emit(std::move(next));
        co_return;
    }
    // Whatever gets this far is treated as a submission, so a new event type needs its own branch
    // above.
    next.status = DeleteAccountStatus::inProgress;
    next.validationFailedOnce = false;
    emit(next);
    if (!m_verify)
        m_verify = std::make_unique<VerifyPasswordUseCase>(m_service());
    // Without a logout function the use case gets null and skips the logout steps.
    if (!m_delete)
        m_delete = std::make_unique<DeleteAccountUseCase>(m_service(), m_logout ? m_logout() : nullptr);
    // The bloc may be gone when an answer arrives. If it is gone after the password check, the
    // deletion is not sent.
    QPointer<DeleteAccountBloc> self(this);
    VerifyPasswordErrorType answer = co_await m_verify->call(next.password);
    if (self && answer == VerifyPasswordErrorType::none) {
        const DeleteAccountErrorType deleted = co_await m_delete->call();
        if (deleted == DeleteAccountErrorType::incorrectPassword)
            answer = VerifyPasswordErrorType::incorrectPassword;
        else if (deleted == DeleteAccountErrorType::networkError)
            answer = VerifyPasswordErrorType::networkError;
    }
    if (!self)
        co_return;
    // Read again after the wait, so that changes made to the state meanwhile are kept.
    DeleteAccountState done = state();
    if (answer == VerifyPasswordErrorType::none) {
        done.status = DeleteAccountStatus::success;
        emit(std::move(done));
        co_return;
    }
    done.status = DeleteAccountStatus::failed;
    done.errorType = answer;
    emit(done);
    // The failure lasts for one emit; the form then returns to none with its password kept, ready
    // for another attempt.
    done.status = DeleteAccountStatus::none;
    done.errorType = VerifyPasswordErrorType::none;
    emit(std::move(done));
}
