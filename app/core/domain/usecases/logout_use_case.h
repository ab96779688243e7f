#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

// Logging out: the sync manager clears the account and the local data, the timer ticker re-checks
// the running timing, the in-app clipboard is emptied. The steps are handed in by the service
// registrations so this use case does not depend on their owners.
class LogoutUseCase
{
public:
    struct Steps
    {
        std::function<QCoro::Task<>()> logout; // sync manager
        std::function<QCoro::Task<>()> updateTimer; // timer ticker
        std::function<void()> clearClipboard; // object clipboard
    };

    explicit LogoutUseCase(Steps steps)
        : m_steps(std::move(steps))
    { }

    // True when every step went through; a failing step ends the logout with false and the steps
    // after it do not run. Never throws.
    QCoro::Task<bool> call();

private:
    Steps m_steps;
};
