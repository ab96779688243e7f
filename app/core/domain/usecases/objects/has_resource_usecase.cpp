#include "core/domain/usecases/objects/has_resource_usecase.h"

#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/transaction_runner.h"

namespace {

QCoro::Task<bool> hasResource(std::shared_ptr<TransactionRunner> runner, QString uuid, QVObjectType type)
{
    if (type != QVObjectType::task)
        co_return false;
    Repositories &repositories = runner->repositories();
    const std::optional<QVTask> task = co_await repositories.tasks().getTask(uuid);
    if (!task || !task->internalId)
        co_return false;
    const QList<QVResource> resources =
        co_await repositories.resources().getResourcesByParent(*task->internalId, QVObjectType::task);
    co_return !resources.isEmpty();
}

} // namespace

HasResourceUsecase::HasResourceUsecase(ObjectCommandDependencies services, QString objectUuid_,
                                       QVObjectType type_)
    : objectUuid(std::move(objectUuid_))
    , type(type_)
    , m_services(std::move(services))
{ }

QCoro::Task<bool> HasResourceUsecase::exec() const
{
    return hasResource(m_services.transactions, objectUuid, type);
}
