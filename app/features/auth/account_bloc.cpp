/*
 * Runs the logout and reports its course as states. The use case is made on the first event and
 * kept for later ones; without one the logout ends as failed.
 */
#include "features/auth/account_bloc.h"

#include "core/domain/usecases/logout_use_case.h"

AccountBloc::AccountBloc(std::function<std::shared_ptr<LogoutUseCase>()> logoutUseCase, QObject *parent)
    : Bloc(AccountState {}, parent)
    , m_makeLogoutUseCase(std::move(logoutUseCase))
{ }

QCoro::Task<> AccountBloc::onEvent(AccountEvent)
{
    emit(AccountState { LogoutStatus::inProgress });
    if (!m_logoutUseCase && m_makeLogoutUseCase)
        m_logoutUseCase = m_makeLogoutUseCase();
    // Kept alive by this frame too: the screen may close while the logout runs.
    const std::shared_ptr<LogoutUseCase> useCase = m_logoutUseCase;
    const bool done = useCase && co_await useCase->call();
    emit(AccountState { done ? LogoutStatus::success : LogoutStatus::failed });
    // An outcome is only momentary, so a state read later shows none.
    emit(AccountState { LogoutStatus::none });
}
