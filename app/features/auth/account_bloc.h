/*
 * Declares the logout's event, its state and the bloc that turns one into the other.
 */
#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/bloc/bloc.h"

#include <functional>
#include <memory>
#include <variant>

class LogoutUseCase;

struct AccountState
{
    LogoutStatus status = LogoutStatus::none;

    bool operator==(const AccountState &other) const = default;
};

// Carries no data, so two of these events are equal.
struct AccountLogoutEvent
{
    bool operator==(const AccountLogoutEvent &) const = default;
};
using AccountEvent = std::variant<AccountLogoutEvent>;

// The account menu's logout: in progress, then success or failed, then none again.
class AccountBloc : public Bloc<AccountEvent, AccountState>
{
public:
    explicit AccountBloc(std::function<std::shared_ptr<LogoutUseCase>()> logoutUseCase,
                         QObject *parent = nullptr);

protected:
    QCoro::Task<> onEvent(AccountEvent event) override;

private:
    // Called on an event while no use case is held yet. It may be empty, and the logout then
    // fails.
    std::function<std::shared_ptr<LogoutUseCase>()> m_makeLogoutUseCase;
    std::shared_ptr<LogoutUseCase> m_logoutUseCase;
};
