/*
 * Adds a context to a task or project inside one transaction and announces the change afterwards.
 * `add` loads, edits and saves the object and reports whether it changed anything; `run`
 * broadcasts only if it did.
 */
#include "core/domain/usecases/objects/add_context_usecase.h"

#include "core/domain/containers/qv_containers.h"
#include "core/domain/model/qv_object.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/changed_fields.h"
#include "core/domain/usecases/objects/repository_getter_mixin.h"
#include "core/domain/util/data_change_notifier.h"

namespace {

QCoro::Task<bool> add(Repositories &tx, QString uuid, QString contextUuid, QVObjectType type)
{
    const std::unique_ptr<ObjectRepository> repository = repositoryByType(tx, type);
    const std::shared_ptr<QVObject> object = co_await repository->getObject(uuid);
    auto *contexts = dynamic_cast<QVContextsContainer *>(object.get());
    // The cast also gives null for a missing object, so this one test covers a missing object, a
    // kind without contexts and a duplicate.
    if (!contexts || contexts->contextUuids.contains(contextUuid))
        co_return false;
    recordChangedFields(*object, { field_names::contexts });
    object->changedDate = co_await tx.clock().now();
    contexts->contextUuids = QStringList(contexts->contextUuids) << contextUuid;
    co_await repository->saveObject(*object);
    co_return true;
}

QCoro::Task<> run(ObjectCommandDependencies services, QString uuid, QString contextUuid, QVObjectType type)
{
    const bool added = co_await services.transactions->transaction<bool>(TransactionRunner::Function<bool>(
        [uuid, contextUuid, type](Repositories &tx) { return add(tx, uuid, contextUuid, type); }));
    // Sent only once the transaction has ended, so listeners do not hear of a change that was not
    // stored.
    if (added)
        services.changes->notify(DataChange(type, uuid));
}

} // namespace

AddContextUsecase::AddContextUsecase(ObjectCommandDependencies services, QString uuid_, QString contextUuid_,
                                     QVObjectType type_)
    : uuid(std::move(uuid_))
    , contextUuid(std::move(contextUuid_))
    , type(type_ == QVObjectType::project ? QVObjectType::project : QVObjectType::task)
    , m_services(std::move(services))
{ }

QCoro::Task<> AddContextUsecase::exec() const
{
    // `run` takes everything by value, so the command may go away while it waits. The type is
    // narrowed again because the public field can be changed after construction.
    return run(m_services, uuid, contextUuid, type == QVObjectType::project ? type : QVObjectType::task);
}
