#pragma once

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QThreadPool>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// Runs `work` on a thread of `pool` (the global pool when none is given) and completes on the
// calling thread's event loop with its result. An exception thrown by `work` is rethrown to the
// awaiting caller. `work` must own everything it touches (capture values, not references).
template<typename Work>
auto runOffThread(Work work, QThreadPool *pool = nullptr) -> QCoro::Task<std::invoke_result_t<Work &>>
{
    using Result = std::invoke_result_t<Work &>;
    if constexpr (std::is_void_v<Result>) {
        auto job = [work = std::move(work)]() mutable -> std::exception_ptr {
            try {
                work();
            } catch (...) {
                return std::current_exception();
            }
            return nullptr;
        };
        const std::exception_ptr error =
            co_await (pool ? QtConcurrent::run(pool, std::move(job)) : QtConcurrent::run(std::move(job)));
        if (error)
            std::rethrow_exception(error);
    } else {
        struct Outcome
        {
            std::optional<Result> value;
            std::exception_ptr error;
        };
        // The future keeps its result until its watcher is deleted, later, on the calling thread:
        // the value is moved out of the one outcome they share, so that no copy of a large result
        // is freed there once the caller has let it go.
        auto job = [work = std::move(work)]() mutable {
            auto outcome = std::make_shared<Outcome>();
            try {
                outcome->value.emplace(work());
            } catch (...) {
                outcome->error = std::current_exception();
            }
            return outcome;
        };
        const std::shared_ptr<Outcome> outcome =
            co_await (pool ? QtConcurrent::run(pool, std::move(job)) : QtConcurrent::run(std::move(job)));
        if (outcome->error)
            std::rethrow_exception(outcome->error);
        co_return std::move(*outcome->value);
    }
}
