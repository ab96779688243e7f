/*
 * Defines the state, the events and the bloc of the deletion form. The page adds events, and the
 * bloc answers with whole states that compare by value. The service and the logout come in as
 * functions, so neither is requested before the first submission.
 */
#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/bloc/bloc.h"
#include "features/auth/delete_account_use_case.h"
#include "features/auth/verify_password_use_case.h"

#include <functional>
#include <memory>
#include <variant>

enum class DeleteAccountStatus { none, inProgress, success, failed };

// The deletion form. The password lives here, and only while the screen is open.
struct DeleteAccountState
{
    QString password;
    bool isPasswordNotEmpty = false;
    // Set by a failed check and cleared by a submission; while it is set, the field validates
    // itself.
    bool validationFailedOnce = false;
    DeleteAccountStatus status = DeleteAccountStatus::none;
    // Goes with the status failed. Errors of the deletion itself are mapped to this type too.
    VerifyPasswordErrorType errorType = VerifyPasswordErrorType::none;

    bool operator==(const DeleteAccountState &other) const = default;
};

struct DeleteAccountPasswordChangedEvent
{
    QString password;
};
struct DeleteAccountValidationFailedEvent
{ };
// Carries no password: the bloc submits the one in its state.
struct DeleteAccountDataSubmittedEvent
{ };
using DeleteAccountEvent = std::variant<DeleteAccountPasswordChangedEvent, DeleteAccountValidationFailedEvent,
                                        DeleteAccountDataSubmittedEvent>;

// Checks the password first; only a verified password leads to the deletion.
class DeleteAccountBloc : public Bloc<DeleteAccountEvent, DeleteAccountState>
{
public:
    DeleteAccountBloc(std::function<std::shared_ptr<AccountService>()> service,
                      std::function<std::shared_ptr<LogoutUseCase>()> logout, QObject *parent = nullptr);

protected:
    QCoro::Task<> onEvent(DeleteAccountEvent event) override;

private:
    std::function<std::shared_ptr<AccountService>()> m_service;
    std::function<std::shared_ptr<LogoutUseCase>()> m_logout;
    // Both use cases are null until the first submission and are reused after it.
    std::unique_ptr<VerifyPasswordUseCase> m_verify;
    std::unique_ptr<DeleteAccountUseCase> m_delete;
};
