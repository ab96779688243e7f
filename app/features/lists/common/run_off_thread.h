#pragma once

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// Runs `work` on a pool thread and resumes the caller with its result on the caller's thread. For
// the pure work of large lists (preparing and sorting tens of thousands of tasks, making their
// rows), which would hold the UI thread for hundreds of milliseconds. `work` must not touch objects
// that the caller's thread changes meanwhile. A failure reaches the caller as it was thrown.
template<typename Work> QCoro::Task<std::invoke_result_t<Work &>> runOffThread(Work work)
{
    using Result = std::invoke_result_t<Work &>;
    std::pair<std::optional<Result>, std::exception_ptr> made =
        co_await QtConcurrent::run([work = std::move(work)]() mutable {
            std::pair<std::optional<Result>, std::exception_ptr> outcome;
            try {
                outcome.first.emplace(work());
            } catch (...) {
                outcome.second = std::current_exception();
            }
            return outcome;
        });
    if (made.second)
        std::rethrow_exception(made.second);
    co_return std::move(*made.first);
}
