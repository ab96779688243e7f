#include "core/domain/usecases/objects/toggle_favorite_usecase.h"

#include "core/domain/model/qv_object.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/changed_fields.h"
#include "core/domain/usecases/objects/repository_getter_mixin.h"
#include "core/domain/util/data_change_notifier.h"

namespace {

QCoro::Task<bool> toggle(Repositories &tx, QString uuid, QVObjectType type)
{
    const std::unique_ptr<ObjectRepository> repository = repositoryByType(tx, type);
    const std::shared_ptr<QVObject> object = co_await repository->getObject(uuid);
    if (!object)
        co_return false;
    recordChangedFields(*object, { field_names::favorite });
    object->changedDate = co_await tx.clock().now();
    object->isFavorite = !object->isFavorite;
    co_await repository->saveObject(*object);
    co_return true;
}

QCoro::Task<> runToggle(ObjectCommandDependencies services, QString uuid, QVObjectType type)
{
    const bool changed = co_await services.transactions->transaction<bool>(
        TransactionRunner::Function<bool>([uuid, type](Repositories &tx) { return toggle(tx, uuid, type); }));
    if (changed)
        services.changes->notify(DataChange(type, uuid));
}

} // namespace

ToggleFavoriteUsecase::ToggleFavoriteUsecase(ObjectCommandDependencies services, QString uuid_,
                                             QVObjectType type_)
    : uuid(std::move(uuid_))
    , type(type_)
    , m_services(std::move(services))
{ }

QCoro::Task<> ToggleFavoriteUsecase::exec() const
{
    return runToggle(m_services, uuid, type);
}
