#include "core/domain/usecases/objects/set_object_status_use_case.h"

#include "core/domain/model/qv_enum_traits.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/changed_fields.h"
#include "core/domain/usecases/objects/repository_getter_mixin.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/repetition_helper.h"

#include <QtCore/QSet>

#include <utility>

namespace {

constexpr qsizetype kBatchSize = 500;

// One status change: the transaction's repositories, the target and the stamp, read once.
struct Update
{
    Repositories &tx;
    QVObjectStatus status;
    QDateTime now;
    // Synchronised data can hold a parent loop: each folder is walked once.
    QSet<QString> visited;
    // Changed tasks and projects not written yet: a cascade writes them together (a batch per
    // kind), not one save each. Folders, few and nested, are written one by one after their
    // content, so that every container is written after what it holds.
    QList<QVTask> tasks;
    QList<QVProject> projects;
};

// Gives the object the target status; answers whether it changed.
bool change(QVObject &object, QVObjectStatusContainer &status, Update &update)
{
    if (status.objectStatus == update.status || status.objectStatus == QVObjectStatus::archived)
        return false;
    namespace names = field_names;
    auto *task = dynamic_cast<QVTask *>(&object);
    const bool dropsRule = task && task->repetition;
    if (object.isFavorite && dropsRule)
        recordChangedFields(
            object, { names::status, names::favorite, names::repetition, names::startDate, names::endDate });
    else if (object.isFavorite)
        recordChangedFields(object, { names::status, names::favorite });
    else if (dropsRule)
        recordChangedFields(object, { names::status, names::repetition, names::startDate, names::endDate });
    else
        recordChangedFields(object, { names::status });
    status.objectStatus = update.status;
    object.changedDate = update.now;
    object.isFavorite = false;
    if (dropsRule) {
        task->repetition.reset();
        task->startDate.reset();
        task->endDate = update.now;
    }
    return true;
}

// Writes the changes collected so far, before a save that reads them or at the end.
QCoro::Task<> flush(Update &update)
{
    if (!update.tasks.isEmpty())
        co_await update.tx.tasks().saveStatusChanges(std::exchange(update.tasks, {}));
    if (!update.projects.isEmpty())
        co_await update.tx.projects().saveStatusChanges(std::exchange(update.projects, {}));
}

QCoro::Task<> updateTask(QVTask task, Update &update)
{
    if (change(task, task, update))
        co_await update.tx.tasks().saveTask(task);
}

// The few objects whose own save has rules to apply keep that save: an active task in a completed
// project (it reopens the project) and a project that is not active (it passes its state on to its
// tasks). All others join the batch.
QCoro::Task<> updateProject(QVProject project, Update &update)
{
    const bool projectCompleted = project.state == QVObjectState::completed;
    for (QVTask task : co_await update.tx.tasks().getTasksByParent(project.uuid)) {
        if (!change(task, task, update))
            continue;
        if (projectCompleted && task.state == QVObjectState::active) {
            co_await flush(update);
            co_await update.tx.tasks().saveTask(task);
        } else {
            update.tasks.append(std::move(task));
            // Bounded, so that turning them into rows never holds the UI thread long.
            if (update.tasks.size() >= kBatchSize)
                co_await flush(update);
        }
    }
    if (!change(project, project, update))
        co_return;
    if (project.state == QVObjectState::active) {
        update.projects.append(std::move(project));
    } else {
        co_await flush(update);
        co_await update.tx.projects().saveProject(project);
    }
}

QCoro::Task<> updateFolder(QVFolder folder, Update &update)
{
    if (update.visited.contains(folder.uuid))
        co_return;
    update.visited.insert(folder.uuid);
    for (const QVFolder &child : co_await update.tx.folders().getFoldersByParent(folder.uuid))
        co_await updateFolder(child, update);
    for (const QVProject &project : co_await update.tx.projects().getProjectsByParent(folder.uuid))
        co_await updateProject(project, update);
    if (!change(folder, folder, update))
        co_return;
    co_await flush(update);
    // A deleted folder's own save deletes its content again.
    if (folder.state == QVObjectState::deleted)
        co_await update.tx.folders().saveFolder(folder);
    else
        co_await update.tx.folders().saveStatusChanges({ folder });
}

QCoro::Task<> apply(Repositories &tx, QString uuid, QVObjectType type, QVObjectStatus status)
{
    Update update { tx, status, co_await tx.clock().now(), {}, {}, {} };
    if (type == QVObjectType::folder) {
        if (std::optional<QVFolder> folder = co_await tx.folders().getFolder(uuid))
            co_await updateFolder(std::move(*folder), update);
    } else if (type == QVObjectType::project) {
        if (std::optional<QVProject> project = co_await tx.projects().getProject(uuid))
            co_await updateProject(std::move(*project), update);
    } else if (std::optional<QVTask> task = co_await tx.tasks().getTask(uuid)) {
        co_await updateTask(std::move(*task), update);
    }
    co_await flush(update);
}

std::optional<AnalyticsEventType> usageEventOf(QVObjectType type, QVObjectStatus status)
{
    if (status == QVObjectStatus::cancelled)
        return type == QVObjectType::folder ? AnalyticsEventType::categoryCancellation
            : type == QVObjectType::project ? AnalyticsEventType::projectCancellation
                                            : AnalyticsEventType::taskCancellation;
    if (status == QVObjectStatus::defaultStatus)
        return type == QVObjectType::folder ? AnalyticsEventType::categoryReactivation
            : type == QVObjectType::project ? AnalyticsEventType::projectReactivation
                                            : AnalyticsEventType::taskReactivation;
    return std::nullopt;
}

QCoro::Task<> run(ObjectCommandDependencies services, QString uuid, QVObjectType type, QVObjectStatus status)
{
    if (type != QVObjectType::task && type != QVObjectType::project && type != QVObjectType::folder)
        throw UnsupportedOperationException(QStringLiteral("Status changes are not implemented for ") +
                                            enumText(type));
    {
        const std::unique_ptr<ObjectRepository> repository =
            repositoryByType(services.transactions->repositories(), type);
        if (!co_await repository->getObject(uuid))
            co_return;
    }
    co_await services.transactions->transaction(TransactionRunner::Action(
        [uuid, type, status](Repositories &tx) { return apply(tx, uuid, type, status); }));
    if (const std::optional<AnalyticsEventType> event = usageEventOf(type, status))
        services.usageEvent(*event);
    services.changes->notify(DataChange(type, uuid));
}

} // namespace

SetObjectStatusUseCase::SetObjectStatusUseCase(ObjectCommandDependencies services, QString uuid_,
                                               QVObjectType type_, QVObjectStatus status_)
    : uuid(std::move(uuid_))
    , type(type_)
    , status(status_)
    , m_services(std::move(services))
{ }

QCoro::Task<> SetObjectStatusUseCase::exec() const
{
    return run(m_services, uuid, type, status);
}
