/*
 * Runs the logout steps that are set, one after another, and turns an exception from any of them
 * into a logged warning and false.
 */
#include "core/domain/usecases/logout_use_case.h"

#include <QtCore/QtGlobal>

#include <exception>

QCoro::Task<bool> LogoutUseCase::call()
{
    try {
        if (m_steps.logout)
            co_await m_steps.logout();
        if (m_steps.updateTimer)
            co_await m_steps.updateTimer();
        if (m_steps.clearClipboard)
            m_steps.clearClipboard();
    } catch (const std::exception &error) {
        qWarning("Logout failed: %s", error.what());
        co_return false;
    } catch (...) {
        qWarning("Logout failed");
        co_return false;
    }
    co_return true;
}
