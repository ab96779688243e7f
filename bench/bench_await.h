#pragma once

#include <QtCore/QtGlobal>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>

namespace bench {

[[noreturn]] inline void fail(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        qFatal("benchmark step failed: %s", e.what());
    } catch (...) {
        qFatal("benchmark step failed");
    }
}

// Awaits `task` in a local event loop. A failure ends the program with its message: a task that
// throws inside QCoro::waitFor would otherwise leave the benchmark waiting for ever.
template<typename T> T await(QCoro::Task<T> task)
{
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor([](QCoro::Task<T> inner, std::exception_ptr &failure) -> QCoro::Task<> {
            try {
                co_await std::move(inner);
            } catch (...) {
                failure = std::current_exception();
            }
        }(std::move(task), error));
        if (error)
            fail(error);
    } else {
        std::optional<T> result;
        QCoro::waitFor(
            [](QCoro::Task<T> inner, std::optional<T> &value, std::exception_ptr &failure) -> QCoro::Task<> {
                try {
                    value.emplace(co_await std::move(inner));
                } catch (...) {
                    failure = std::current_exception();
                }
            }(std::move(task), result, error));
        if (error)
            fail(error);
        return std::move(*result);
    }
}

} // namespace bench
