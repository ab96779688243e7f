#pragma once

#include "core/common/qv_exception.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QSet>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

class QVContext;
class QVFolder;
class QVProject;
class QVTask;
class Repositories;
class DataChangeNotifier;
class TransactionRunner;

// The object to restore (or a parent that the rules read) does not exist.
class RestoreObjectNotFoundException : public QVException
{
public:
    using QVException::QVException;
};

// Brings a deleted folder, context, project or task back from the trash with what it needs to be
// seen again: its parent chain (reactivated whatever its state), for a container its deleted
// content that is not archived, for projects and tasks their deleted contexts, and for a task its
// deleted checklist items. Everything is written in one transaction; the restored kinds are then
// announced once each. Statuses, favourite marks and other fields stay as they are.
class RestoreObjectUseCase
{
public:
    RestoreObjectUseCase(std::shared_ptr<TransactionRunner> transactions,
                         std::shared_ptr<DataChangeNotifier> changes, QVObjectType objectType, QString uuid);

    QCoro::Task<> call();

    // The rules of one restore inside its transaction.
    class Rules;

private:
    std::shared_ptr<TransactionRunner> m_transactions;
    std::shared_ptr<DataChangeNotifier> m_changes;
    QVObjectType m_objectType;
    QString m_uuid;
};
