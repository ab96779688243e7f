/*
 * Moves one object to a new parent and announces the change only when something was written. exec
 * hands its fields to run, which calls move inside a transaction and gets back whether a row was
 * saved; the broadcast waits for that answer. Attachments take their own branch in move, because
 * they live in the resource repository and keep a folder uuid instead of a parent. The other kinds
 * go through the repository picked by type, and a kind that nests in itself is first checked for
 * loops.
 */
#include "core/domain/usecases/objects/change_parent_usecase.h"

#include "core/domain/model/qv_object.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/changed_fields.h"
#include "core/domain/usecases/objects/repository_getter_mixin.h"
#include "core/domain/util/data_change_notifier.h"

#include <QtCore/QSet>

namespace {

// Whether `parentUuid` is the object itself or lies below it, for kinds whose parent is of their own
// kind. Walks the stored parents; a visited set ends a loop already in the data.
QCoro::Task<bool> isOwnSubtree(ObjectRepository &repository, QString uuid, QString parentUuid)
{
    QSet<QString> visited;
    std::optional<QString> current = parentUuid;
    while (current && !current->isEmpty() && !visited.contains(*current)) {
        if (*current == uuid)
            co_return true;
        visited.insert(*current);
        // With folders A > B > C, moving A under C visits C, then B, then A and answers true. A
        // parent that is not stored ends the walk, and the move counts as allowed.
        const std::shared_ptr<QVObject> step = co_await repository.getObject(*current);
        current = step ? step->parentUuid : std::nullopt;
    }
    co_return false;
}

QCoro::Task<bool> move(Repositories &tx, QString uuid, QVObjectType type, std::optional<QString> parentUuid)
{
    const QDateTime now = co_await tx.clock().now();
    if (type == QVObjectType::resource) {
        ResourceRepository &resources = tx.resources();
        std::optional<QVResource> resource = co_await resources.getResource(uuid);
        if (!resource || resource->fileFolderUuid == parentUuid)
            co_return false;
        // Attachments carry no changed-field names.
        resource->fileFolderUuid = parentUuid;
        resource->changedDate = now;
        resource->isSynced = false;
        co_await resources.saveResource(*resource);
        co_return true;
    }
    const std::unique_ptr<ObjectRepository> repository = repositoryByType(tx, type);
    const std::shared_ptr<QVObject> object = co_await repository->getObject(uuid);
    if (!object)
        co_return false;
    // The empty uuid of a no-folder choice stands for no parent.
    if (parentUuid && parentUuid->isEmpty())
        parentUuid.reset();
    // No parent and an empty stored parent compare equal here, so neither spelling causes a
    // needless write.
    if (object->parentUuid.value_or(QString()) == parentUuid.value_or(QString()))
        co_return false;
    if (parentUuid && object->parentType() == type && co_await isOwnSubtree(*repository, uuid, *parentUuid))
        co_return false;
    // This must come before isSynced is cleared below: recordChangedFields reads the flag to
    // decide whether names pending from earlier edits are kept. Clearing it first would carry over
    // old names even for a synced object.
    recordChangedFields(*object, { field_names::parent });
    object->changedDate = now;
    object->parentUuid = parentUuid;
    object->isSynced = false;
    co_await repository->saveObject(*object);
    co_return true;
}

QCoro::Task<> run(ObjectCommandDependencies services, QString uuid, QVObjectType type,
                  std::optional<QString> parentUuid)
{
    const bool moved = co_await services.transactions->transaction<bool>(TransactionRunner::Function<bool>(
        [uuid, type, parentUuid](Repositories &tx) { return move(tx, uuid, type, parentUuid); }));
    if (moved)
        services.changes->notify(DataChange(type, uuid));
}

} // namespace

ChangeParentUsecase::ChangeParentUsecase(ObjectCommandDependencies services, QString uuid_,
                                         QVObjectType type_, std::optional<QString> parentUuid_)
    : uuid(std::move(uuid_))
    , type(type_)
    , parentUuid(std::move(parentUuid_))
    , m_services(std::move(services))
{ }

QCoro::Task<> ChangeParentUsecase::exec() const
{
    // run takes its arguments by value, so the coroutine keeps its own copies and does not depend
    // on this object while it is suspended.
    return run(m_services, uuid, type, parentUuid);
}
