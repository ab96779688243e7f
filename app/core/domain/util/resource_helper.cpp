#include "core/domain/util/resource_helper.h"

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
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/task_repository.h"

namespace {

enum class Link { attach, detach };

qint64 storedId(const std::optional<qint64> &internalId, const char *what)
{
    if (!internalId)
        throw UnstoredObjectException(QStringLiteral("The %1 is not stored").arg(QLatin1String(what)));
    return *internalId;
}

// Stores or deletes the link of the attachment to the owner (found by uuid, else by id) and saves
// the owner marked changed. `Repository` offers getObject, getObjectById and saveObject of T.
template<typename T, typename Repository>
QCoro::Task<> relink(std::shared_ptr<Repository> owners, std::shared_ptr<ResourceRepository> resources,
                     ServerClock clock, Link link, qint64 resourceId, std::optional<QString> ownerUuid,
                     std::optional<qint64> ownerId, QVObjectType ownerType)
{
    if (!owners || !resources)
        throw UnsupportedObjectTypeException(QStringLiteral("Unsupported object type: ") +
                                             enumText(ownerType));
    std::optional<T> owner;
    if (ownerUuid)
        owner = co_await owners->getObject(*ownerUuid);
    else if (ownerId)
        owner = co_await owners->getObjectById(*ownerId);
    if (!owner)
        co_return;
    const qint64 id = storedId(owner->internalId, "owner");
    if (link == Link::attach)
        co_await resources->saveResourceRelation(id, owner->objectType(), resourceId);
    else
        co_await resources->deleteResourceRelation(id, owner->objectType(), resourceId);

    owner->changedDate = co_await clock.now();
    SyncFields fields { QStringLiteral("uuid"), QStringLiteral("changed_date"), QStringLiteral("resources") };
    if (!owner->isSynced) {
        for (const QString &name : owner->syncFields)
            fields.insert(name);
    }
    owner->syncFields = fields;
    owner->isSynced = false;
    co_await owners->saveObject(*owner);
}

} // namespace

ResourceHelper::ResourceHelper(ResourceHelperDependencies dependencies)
    : m_deps(std::move(dependencies))
{ }

QCoro::Task<> ResourceHelper::attachResource(QVResource resource, QString taskUuid)
{
    const qint64 resourceId = storedId(resource.internalId, "attachment");
    co_await relink<QVTask>(m_deps.tasks, m_deps.resources, m_deps.clock, Link::attach, resourceId, taskUuid,
                            std::nullopt, QVObjectType::task);
}

QCoro::Task<> ResourceHelper::detachResource(QVResource resource, QVObjectType ownerType,
                                             std::optional<QString> parentUuid,
                                             std::optional<qint64> parentId)
{
    const qint64 resourceId = storedId(resource.internalId, "attachment");
    switch (ownerType) {
    case QVObjectType::task:
        co_await relink<QVTask>(m_deps.tasks, m_deps.resources, m_deps.clock, Link::detach, resourceId,
                                parentUuid, parentId, ownerType);
        break;
    case QVObjectType::project:
        co_await relink<QVProject>(m_deps.projects, m_deps.resources, m_deps.clock, Link::detach, resourceId,
                                   parentUuid, parentId, ownerType);
        break;
    case QVObjectType::folder:
        co_await relink<QVFolder>(m_deps.folders, m_deps.resources, m_deps.clock, Link::detach, resourceId,
                                  parentUuid, parentId, ownerType);
        break;
    case QVObjectType::context:
        co_await relink<QVContext>(m_deps.contexts, m_deps.resources, m_deps.clock, Link::detach, resourceId,
                                   parentUuid, parentId, ownerType);
        break;
    case QVObjectType::checklist:
        co_await relink<QVChecklist>(m_deps.checklists, m_deps.resources, m_deps.clock, Link::detach,
                                     resourceId, parentUuid, parentId, ownerType);
        break;
    case QVObjectType::fileFolder:
        co_await relink<QVFileFolder>(m_deps.fileFolders, m_deps.resources, m_deps.clock, Link::detach,
                                      resourceId, parentUuid, parentId, ownerType);
        break;
    default:
        throw UnsupportedObjectTypeException(QStringLiteral("Unsupported object type: ") +
                                             enumText(ownerType));
    }
}
