#pragma once

#include "core/domain/repository/transaction_runner.h"

#include <memory>

class DataSource;

// TransactionRunner over the data source: each action gets the repositories of a new transaction handle (see
// DatabaseDataSource), or of the running transaction when the runner was built over a transaction handle.
class DataTransactionRunner final : public TransactionRunner
{
public:
    explicit DataTransactionRunner(std::shared_ptr<DataSource> dataSource);
    ~DataTransactionRunner() override;

    using TransactionRunner::transaction;
    QCoro::Task<> transaction(Action action) override;
    Repositories &repositories() override;

private:
    static QCoro::Task<> run(std::shared_ptr<DataSource> handle, Action action);

    class HandleRepositories;

    std::shared_ptr<DataSource> m_dataSource;
    std::unique_ptr<HandleRepositories> m_plain;
};
