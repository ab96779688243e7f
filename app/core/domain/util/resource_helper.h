#pragma once

#include "core/common/qv_exception.h"
#include "core/domain/model/qv_enums.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QVResource;
class Repositories;
class TransactionRunner;

// Links an attachment to a task and unlinks it from its owner; the owner is marked changed
// ("resources") and saved in the same transaction as the link, so a crash never leaves a link the
// sync would not send.
class ResourceHelper
{
public:
    explicit ResourceHelper(std::shared_ptr<TransactionRunner> transactions);

    // A task that does not exist is no error: nothing changes. Fails with
    // UnstoredObjectException for an attachment or task without internal id.
    QCoro::Task<> attachResource(QVResource resource, QString taskUuid);
    // The owner is found by `parentUuid` when given, else by `parentId`. Owners are tasks,
    // projects, folders, contexts, checklist items and file folders; any other kind fails with
    // UnsupportedObjectTypeException.
    QCoro::Task<> detachResource(QVResource resource, QVObjectType ownerType,
                                 std::optional<QString> parentUuid = std::nullopt,
                                 std::optional<qint64> parentId = std::nullopt);

    // `detachResource` inside a transaction the caller holds (`tx` from its TransactionRunner
    // action), for deletions that unlink several owners and change more in one commit.
    // `attachResource` inside a transaction the caller holds.
    static QCoro::Task<> attachResourceIn(Repositories &tx, qint64 resourceId, QString taskUuid);
    static QCoro::Task<> detachResourceIn(Repositories &tx, qint64 resourceId, QVObjectType ownerType,
                                          std::optional<QString> parentUuid, std::optional<qint64> parentId);

private:
    std::shared_ptr<TransactionRunner> m_transactions;
};

// An object that is not stored yet cannot be linked.
class UnstoredObjectException : public QVException
{
public:
    using QVException::QVException;
};

// No repository serves objects of this kind.
class UnsupportedObjectTypeException : public QVException
{
public:
    using QVException::QVException;
};
