#pragma once

#include "core/data/database/db_executor.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// The one way into the local database (implemented by DatabaseDataSource).
//
// Transactions: `transaction(action)` hands the action a data source bound to the new transaction;
// everything the action does through that handle (and through repositories built over it) joins
// the transaction, and a `transaction` call on that handle simply runs its action inside it. Work
// started through any other handle while the transaction is open waits until it has ended.
class DataSource
{
public:
    using TransactionAction = std::function<QCoro::Task<>(std::shared_ptr<DataSource>)>;
    template<typename R>
    using TransactionFunction = std::function<QCoro::Task<R>(std::shared_ptr<DataSource>)>;

    virtual ~DataSource() = default;

    // The database file.
    virtual QCoro::Task<bool> exists() = 0;
    virtual QCoro::Task<> init() = 0;
    virtual QCoro::Task<> close() = 0;

    // Runs `action` in one transaction: committed when the action completes, rolled back when it
    // fails (the error then reaches the caller unchanged). Called on a handle that is already
    // bound to a transaction, the action joins it: no savepoint, no commit or rollback of its own.
    virtual QCoro::Task<> transaction(TransactionAction action) = 0;
    // The same for an action with a result.
    template<typename R> QCoro::Task<R> transaction(TransactionFunction<R> action);

    // Whether this handle is bound to a transaction.
    virtual bool isTransaction() const = 0;
    // Where this handle's statements run: its transaction, else the database.
    virtual DbExecutor executor() const = 0;

    // The key-value configuration table. A key without a row reads as a null QVariant.
    virtual QCoro::Task<QVariant> getConfigValue(QString key) = 0;
    virtual QCoro::Task<> setConfigValue(QString key, QVariant value) = 0;

    // Removes all user data and restores the system objects; "Config" and "AiDialog" stay.
    virtual QCoro::Task<> clearData() = 0;

private:
    template<typename R>
    static QCoro::Task<> storeResult(TransactionFunction<R> action, std::shared_ptr<DataSource> source,
                                     std::shared_ptr<std::optional<R>> result)
    {
        result->emplace(co_await action(std::move(source)));
    }
};

template<typename R> QCoro::Task<R> DataSource::transaction(TransactionFunction<R> action)
{
    auto result = std::make_shared<std::optional<R>>();
    co_await transaction(
        TransactionAction([action = std::move(action), result](std::shared_ptr<DataSource> source) {
            return storeResult<R>(action, std::move(source), result);
        }));
    co_return std::move(**result);
}
