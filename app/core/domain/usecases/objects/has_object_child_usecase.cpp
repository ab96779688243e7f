/*
 * Answers whether an object has content beneath it, by asking the repositories for counts.
 * hasChild picks the queries by type and stops at the first count above zero for folders and
 * contexts. It only reads, through the runner's plain repositories, and opens no transaction.
 */
#include "core/domain/usecases/objects/has_object_child_usecase.h"

#include "core/domain/model/qv_task.h"
#include "core/domain/repository/checklist_repository.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/util/repetition_helper.h"

namespace {

QCoro::Task<bool> hasChild(std::shared_ptr<TransactionRunner> runner, QString uuid, QVObjectType type)
{
    Repositories &repositories = runner->repositories();
    switch (type) {
    case QVObjectType::folder:
        if (co_await repositories.folders().getChildCount(uuid) > 0)
            co_return true;
        co_return co_await repositories.projects().getProjectCountByParent(uuid) > 0;
    case QVObjectType::context:
        // The no_context value stands for tasks without a context, so the sub-context and project
        // counts are skipped for it and only tasks are counted.
        if (uuid != QLatin1String("no_context")) {
            if (co_await repositories.contexts().getChildCount(uuid) > 0)
                co_return true;
            if (co_await repositories.projects().getProjectCountByContext(uuid) > 0)
                co_return true;
        }
        co_return co_await repositories.tasks().getTaskCountByContext(uuid) > 0;
    case QVObjectType::project:
        co_return co_await repositories.tasks().getTaskCountByParent(uuid) > 0;
    case QVObjectType::task: {
        const std::optional<QVTask> task = co_await repositories.tasks().getTask(uuid);
        // Only the task branch loads the object itself, because its counts need the internal id
        // and whether the task repeats. An unknown uuid therefore throws here, while the other
        // kinds just go by their counts.
        if (!task)
            throw UnsupportedOperationException(QStringLiteral("Task not found: ") + uuid);
        const qint64 id = task->internalId.value_or(-1);
        // Only active items count: a task whose three items are all completed and that has no
        // active attachment gives 0 + 0 and answers false.
        const qint64 items = co_await repositories.checklists().getChecklistItemCount(
            id, task->repetition.has_value(), { QVObjectState::active });
        const qint64 files = co_await repositories.resources().getResourceCountByParent(
            id, QVObjectType::task, { QVObjectState::active });
        co_return items + files > 0;
    }
    // Kinds not handled above are reported as having no content, without a query.
    default:
        co_return false;
    }
}

} // namespace

HasObjectChildUsecase::HasObjectChildUsecase(ObjectCommandDependencies services, QString objectUuid_,
                                             QVObjectType type_)
    : objectUuid(std::move(objectUuid_))
    , type(type_)
    , m_services(std::move(services))
{ }

QCoro::Task<bool> HasObjectChildUsecase::exec() const
{
    // The runner, uuid and type are passed by value, so the coroutine holds the runner alive until
    // its queries are done.
    return hasChild(m_services.transactions, objectUuid, type);
}
