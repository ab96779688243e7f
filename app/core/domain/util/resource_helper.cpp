#include "core/domain/util/resource_helper.h"

#include "core/common/clock.h"
#include "core/common/service_locator.h"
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
#include "core/domain/sync/sync_config.h"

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
QCoro::Task<> relink(std::shared_ptr<Repository> owners, Link link, qint64 resourceId,
                     std::optional<QString> ownerUuid, std::optional<qint64> ownerId)
{
    const std::shared_ptr<ResourceRepository> resources = locate<ResourceRepository>();
    const std::shared_ptr<SyncConfig> syncConfig = locate<SyncConfig>();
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

    const std::optional<qint64> difference = co_await syncConfig->serverTimeDiff();
    owner->changedDate =
        QDateTime::fromSecsSinceEpoch(Clock::now().toSecsSinceEpoch()).addSecs(difference.value_or(0));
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

QCoro::Task<> ResourceHelper::attachResource(QVResource resource, QString taskUuid)
{
    const qint64 resourceId = storedId(resource.internalId, "attachment");
    co_await relink<QVTask>(locate<TaskRepository>(), Link::attach, resourceId, taskUuid, std::nullopt);
}

QCoro::Task<> ResourceHelper::detachResource(QVResource resource, QVObjectType ownerType,
                                             std::optional<QString> parentUuid,
                                             std::optional<qint64> parentId)
{
    const qint64 resourceId = storedId(resource.internalId, "attachment");
    switch (ownerType) {
    case QVObjectType::task:
        co_await relink<QVTask>(locate<TaskRepository>(), Link::detach, resourceId, parentUuid, parentId);
        break;
    case QVObjectType::project:
        co_await relink<QVProject>(locate<ProjectRepository>(), Link::detach, resourceId, parentUuid,
                                   parentId);
        break;
    case QVObjectType::folder:
        co_await relink<QVFolder>(locate<FolderRepository>(), Link::detach, resourceId, parentUuid, parentId);
        break;
    case QVObjectType::context:
        co_await relink<QVContext>(locate<ContextRepository>(), Link::detach, resourceId, parentUuid,
                                   parentId);
        break;
    case QVObjectType::checklist:
        co_await relink<QVChecklist>(locate<ChecklistRepository>(), Link::detach, resourceId, parentUuid,
                                     parentId);
        break;
    case QVObjectType::fileFolder:
        co_await relink<QVFileFolder>(locate<FileFolderRepository>(), Link::detach, resourceId, parentUuid,
                                      parentId);
        break;
    default:
        throw UnsupportedObjectTypeException(QStringLiteral("Unsupported object type: ") +
                                             enumText(ownerType));
    }
}
