/*
 * Runs the import form: edits and failed checks are emitted as updated states at once, while a
 * submission calls the use case and publishes its outcome. The use case is created at the first
 * submission and reused.
 */
#include "features/auth/import_data_bloc.h"

#include "features/auth/account_service.h"
#include "features/auth/email_validator.h"

bool ImportDataState::isEmailValid() const
{
    // The leading :: is needed, since the member of the same name hides the free function.
    return ::isEmailValid(email);
}

ImportDataBloc::ImportDataBloc(std::function<std::shared_ptr<AccountService>()> service, QObject *parent)
    : Bloc(ImportDataState {}, parent)
    , m_service(std::move(service))
{ }

QCoro::Task<> ImportDataBloc::onEvent(ImportDataEvent event)
{
    ImportDataState next = state();
    if (auto *email = std::get_if<ImportDataEmailChangedEvent>(&event)) {
        next.email = email->email;
        next.isEmailNotEmpty = !next.email.isEmpty();
    } else if (auto *password = std::get_if<ImportDataPasswordChangedEvent>(&event)) {
        next.password = password->password;
        next.isPasswordNotEmpty = !next.password.isEmpty();
    } else if (std::holds_alternative<ImportDataValidationFailedEvent>(event)) {
        next.validationFailedOnce = true;
    }
    // Every event but the submission ends here, with one shared emit.
    if (!std::holds_alternative<ImportDataDataSubmittedEvent>(event)) {
        emit(std::move(next));
        co_return;
    }
    next.validationFailedOnce = false;
    next.status = SubmissionStatus::submitting;
    emit(next);
    if (!m_useCase)
        m_useCase = std::make_unique<ImportDataUseCase>(m_service());
    // The bloc may be destroyed during the import; the check after the wait keeps its state from
    // being touched then.
    QPointer<ImportDataBloc> self(this);
    const ImportDataErrorType answer = co_await m_useCase->call(next.email, next.password);
    if (!self)
        co_return;
    ImportDataState done = state();
    if (answer == ImportDataErrorType::none) {
        // The status stays at success through later edits, until the next submission sets it to
        // submitting.
        done.status = SubmissionStatus::success;
        emit(std::move(done));
        co_return;
    }
    done.status = SubmissionStatus::failed;
    done.errorType = answer;
    emit(done);
    // A failure is emitted once and then cleared, with the e-mail and password kept for another
    // try.
    done.status = SubmissionStatus::initial;
    done.errorType = ImportDataErrorType::none;
    emit(std::move(done));
}
