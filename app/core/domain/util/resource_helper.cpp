/*
 * Links an attachment to an owner object or removes that link, and records the change on the owner
 * for the sync. All four methods end in `relinkOwner`, which picks the repository for the owner's
 * kind and hands over to `relink`. There the owner is looked up, the link written or deleted, and
 * the owner's sync fields updated and saved. `attachResource` and `detachResource` check the
 * attachment's id and open a transaction of their own, while the `In` variants work on the `tx`
 * they are given.
 */
#include "core/domain/util/resource_helper.h"

#include "core/domain/model/field_names.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/checklist_repository.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/file_folder_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/repositories.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/transaction_runner.h"

namespace {

// Attaching and detaching differ only in the relation call inside `relink`; the lookup and the
// marking of the owner are shared.
enum class Link { attach, detach };

// Unwraps the id that link rows are keyed by, throwing for an object that has none. `what` is read
// as Latin-1 and only names the object in the message.
qint64 storedId(const std::optional<qint64> &internalId, const char *what)
{
    if (!internalId)
        throw UnstoredObjectException(QStringLiteral("The %1 is not stored").arg(QLatin1String(what)));
    return *internalId;
}

// Stores or deletes the link of the attachment to the owner (found by uuid, else by id) and saves
// the owner marked changed, through the repositories of one transaction. `Repository` offers
// getObject, getObjectById and saveObject of T.
template<typename T, typename Repository>
QCoro::Task<> relink(Repository &owners, Repositories &tx, Link link, qint64 resourceId,
                     std::optional<QString> ownerUuid, std::optional<qint64> ownerId)
{
    // The uuid takes precedence and there is no second try: with an unknown uuid and id 7, object
    // 7 is not looked up and nothing changes.
    std::optional<T> owner;
    if (ownerUuid)
        owner = co_await owners.getObject(*ownerUuid);
    else if (ownerId)
        owner = co_await owners.getObjectById(*ownerId);
    // Also reached when neither uuid nor id was given.
    if (!owner)
        co_return;
    // Checked before the first write, so an owner without internal id fails with its link and sync
    // fields untouched.
    const qint64 id = storedId(owner->internalId, "owner");
    if (link == Link::attach)
        co_await tx.resources().saveResourceRelation(id, owner->objectType(), resourceId);
    else
        co_await tx.resources().deleteResourceRelation(id, owner->objectType(), resourceId);

    owner->changedDate = co_await tx.clock().now();
    SyncFields fields { field_names::uuid, field_names::changedDate, field_names::resources };
    // Fields of earlier changes that are still unsent must survive: an unsynced owner with `title`
    // pending ends up with uuid, changedDate, resources and title. For a synced owner the old list
    // is dropped. `isSynced` has to be read here, before it is cleared below.
    if (!owner->isSynced) {
        for (const QString &name : owner->syncFields)
            fields.insert(name);
    }
    owner->syncFields = fields;
    owner->isSynced = false;
    co_await owners.saveObject(*owner);
}

// `uuid` and `id` are taken by value because this is a coroutine: its frame keeps its own copies
// across suspensions. `tx` is only a reference and must outlive the returned task.
QCoro::Task<> relinkOwner(Repositories &tx, QVObjectType ownerType, Link link, qint64 resourceId,
                          std::optional<QString> uuid, std::optional<qint64> id)
{
    switch (ownerType) {
    case QVObjectType::task:
        co_await relink<QVTask>(tx.tasks(), tx, link, resourceId, uuid, id);
        break;
    case QVObjectType::project:
        co_await relink<QVProject>(tx.projects(), tx, link, resourceId, uuid, id);
        break;
    case QVObjectType::folder:
        co_await relink<QVFolder>(tx.folders(), tx, link, resourceId, uuid, id);
        break;
    case QVObjectType::context:
        co_await relink<QVContext>(tx.contexts(), tx, link, resourceId, uuid, id);
        break;
    case QVObjectType::checklist:
        co_await relink<QVChecklist>(tx.checklists(), tx, link, resourceId, uuid, id);
        break;
    case QVObjectType::fileFolder:
        co_await relink<QVFileFolder>(tx.fileFolders(), tx, link, resourceId, uuid, id);
        break;
    // For `detachResourceIn` this is the only check of the kind, so the exception is raised within
    // the caller's transaction.
    default:
        throw UnsupportedObjectTypeException(QStringLiteral("Unsupported object type: ") +
                                             enumText(ownerType));
    }
}

} // namespace

ResourceHelper::ResourceHelper(std::shared_ptr<TransactionRunner> transactions)
    : m_transactions(std::move(transactions))
{ }

QCoro::Task<> ResourceHelper::attachResource(QVResource resource, QString taskUuid)
{
    const qint64 resourceId = storedId(resource.internalId, "attachment");
    // The lambda is not a coroutine itself; it just returns the task of `relinkOwner`, which holds
    // copies of the captured values. Turning it into a coroutine would tie the captures to the
    // lifetime of the lambda object.
    co_await m_transactions->transaction([resourceId, taskUuid](Repositories &tx) {
        return relinkOwner(tx, QVObjectType::task, Link::attach, resourceId, taskUuid, std::nullopt);
    });
}

QCoro::Task<> ResourceHelper::detachResource(QVResource resource, QVObjectType ownerType,
                                             std::optional<QString> parentUuid,
                                             std::optional<qint64> parentId)
{
    const qint64 resourceId = storedId(resource.internalId, "attachment");
    // An owner of a kind no repository serves fails before any transaction starts.
    switch (ownerType) {
    // Keep this list in step with the cases of `relinkOwner`: a kind added only there is still
    // refused here.
    case QVObjectType::task:
    case QVObjectType::project:
    case QVObjectType::folder:
    case QVObjectType::context:
    case QVObjectType::checklist:
    case QVObjectType::fileFolder:
        break;
    default:
        throw UnsupportedObjectTypeException(QStringLiteral("Unsupported object type: ") +
                                             enumText(ownerType));
    }
    co_await m_transactions->transaction([=](Repositories &tx) {
        return relinkOwner(tx, ownerType, Link::detach, resourceId, parentUuid, parentId);
    });
}

// Takes the bare id, so unlike `attachResource` it cannot notice an unstored attachment; the
// caller passes the internal id of a stored one.
QCoro::Task<> ResourceHelper::attachResourceIn(Repositories &tx, qint64 resourceId, QString taskUuid)
{
    co_await relinkOwner(tx, QVObjectType::task, Link::attach, resourceId, std::move(taskUuid), std::nullopt);
}

QCoro::Task<> ResourceHelper::detachResourceIn(Repositories &tx, qint64 resourceId, QVObjectType ownerType,
                                               std::optional<QString> parentUuid,
                                               std::optional<qint64> parentId)
{
    co_await relinkOwner(tx, ownerType, Link::detach, resourceId, std::move(parentUuid), parentId);
}
