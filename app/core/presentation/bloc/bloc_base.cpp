/*
 * Holds what state holders share whatever their event and state types: closing, deferred deletion,
 * a process-wide count of live holders and a process-wide handler for escaped errors.
 */
#include "core/presentation/bloc/bloc_base.h"

namespace {
std::function<void(std::exception_ptr)> &uncaughtErrorHandler()
{
    static std::function<void(std::exception_ptr)> handler;
    return handler;
}
} // namespace

namespace {
int &liveHolders()
{
    static int count = 0;
    return count;
}
} // namespace

BlocBase::BlocBase(QObject *parent)
    : QObject(parent)
{
    ++liveHolders();
}

BlocBase::~BlocBase()
{
    --liveHolders();
}

int BlocBase::liveCount()
{
    return liveHolders();
}

void BlocBase::markClosed()
{
    if (m_closed)
        return;
    // Set before the signal, so a slot already sees the holder as closed; a second call announces
    // nothing.
    m_closed = true;
    Q_EMIT closed();
}

void BlocBase::setUncaughtErrorHandler(std::function<void(std::exception_ptr)> handler)
{
    uncaughtErrorHandler() = std::move(handler);
}

void BlocBase::reportUncaughtError(std::exception_ptr error)
{
    // With no handler set, the error is dropped here.
    if (uncaughtErrorHandler())
        uncaughtErrorHandler()(std::move(error));
}

void BlocBase::dispose()
{
    markClosed();
    deleteLater();
}
