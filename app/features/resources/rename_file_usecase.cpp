/*
 * Callers set the two public fields and then await exec, which does nothing without a record and
 * otherwise saves an updated copy inside one transaction.
 */
#include "features/resources/rename_file_usecase.h"

#include "core/domain/model/qv_resource.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/transaction_runner.h"

RenameFileUsecase::RenameFileUsecase(std::shared_ptr<TransactionRunner> transactions)
    : m_transactions(std::move(transactions))
{ }

QCoro::Task<> RenameFileUsecase::exec()
{
    if (!rfContainer.resource)
        co_return;
    const QVResource record = *rfContainer.resource;
    const QVFileResource file(record);
    // Decoded before anything is written: broken metadata fails here.
    const QString metaData =
        QVFileResource::encodeMetaData(newFileName, file.originalFileName(), file.fileSize());
    co_await m_transactions->transaction([record, metaData](Repositories &tx) -> QCoro::Task<> {
        // A coroutine copies its parameters but not a lambda's captures, so the values are handed
        // over as arguments to outlive the suspension at the clock.
        return [](Repositories &tx, QVResource record, QString metaData) -> QCoro::Task<> {
            const QDateTime now = co_await tx.clock().now();
            co_await tx.resources().saveResource(
                record.copyWith({ .changedDate = now, .isSynced = false, .metaData = metaData }));
        }(tx, record, metaData);
    });
}
