#pragma once

#include "core/domain/model/qv_resource.h"

#include <qcoro/qcorotask.h>

#include <memory>

class TransactionRunner;

// Unlinks an attachment from a task and marks the task changed for sync; broadcasts nothing.
class DetachResourceUsecase
{
public:
    DetachResourceUsecase(std::shared_ptr<TransactionRunner> transactions, QString parentUuid,
                          QVResource resource);

    QCoro::Task<> exec() const;

    QVResource resource;
    QString parentUuid;
    QVObjectType parentType = QVObjectType::task;

private:
    std::shared_ptr<TransactionRunner> m_transactions;
};
