#pragma once

#include <qcoro/qcorotask.h>

#include <exception>

// A task that fails with `error` when awaited (for checks made before any work starts).
template<typename T> QCoro::Task<T> failedTask(std::exception_ptr error)
{
    std::rethrow_exception(error);
    co_return T {};
}
