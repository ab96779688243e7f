#pragma once

#include "core/domain/model/resource_file_container.h"

#include <qcoro/qcorotask.h>

#include <memory>

class TransactionRunner;

// Gives an attachment a new display name: the metadata keeps its stored name and size, the record
// is stamped with the corrected now and marked unsynchronised. The stored file is not touched.
class RenameFileUsecase
{
public:
    explicit RenameFileUsecase(std::shared_ptr<TransactionRunner> transactions);

    ResourceFileContainer rfContainer;
    QString newFileName;

    // Fails with ResourceMetaDataException when the record's metadata is broken.
    QCoro::Task<> exec();

private:
    std::shared_ptr<TransactionRunner> m_transactions;
};
