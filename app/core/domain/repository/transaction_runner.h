#pragma once

#include "core/domain/repository/repositories.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// Runs writes in one transaction: `co_await runner.transaction([](Repositories &tx) -> QCoro::Task<>
// { co_await tx.tasks().saveTask(task); })`. The action is committed when it completes and rolled
// back when it fails (the error then reaches the caller unchanged). Inside the action, write only
// through `tx`: a repository obtained elsewhere writes outside the transaction and would wait for it
// to end (debug builds refuse such a write at once).
class TransactionRunner
{
public:
    using Action = std::function<QCoro::Task<>(Repositories &)>;
    template<typename R> using Function = std::function<QCoro::Task<R>(Repositories &)>;

    virtual ~TransactionRunner() = default;

    virtual QCoro::Task<> transaction(Action action) = 0;
    // The same repositories outside any transaction, for reads (a write through them waits for a
    // running transaction, so never use them inside an action).
    virtual Repositories &repositories() = 0;
    // The same for an action with a result.
    template<typename R> QCoro::Task<R> transaction(Function<R> action);

private:
    template<typename R>
    static QCoro::Task<> keepResult(std::shared_ptr<std::optional<R>> result, Function<R> action,
                                    Repositories &repositories)
    {
        *result = co_await action(repositories);
    }
};

template<typename R> QCoro::Task<R> TransactionRunner::transaction(Function<R> action)
{
    const auto result = std::make_shared<std::optional<R>>();
    co_await transaction(Action([result, action = std::move(action)](Repositories &repositories) {
        return keepResult<R>(result, action, repositories);
    }));
    co_return std::move(**result);
}
