/*
 * Hands the public fields to ResourceHelper as they stand when exec() is called, so a parentType
 * changed before then decides which kind of parent is unlinked.
 */
#include "features/task_view/domain/detach_resource_usecase.h"

#include "core/domain/util/resource_helper.h"

DetachResourceUsecase::DetachResourceUsecase(std::shared_ptr<TransactionRunner> transactions,
                                             QString parentUuid_, QVResource resource_)
    : resource(std::move(resource_))
    , parentUuid(std::move(parentUuid_))
    , m_transactions(std::move(transactions))
{ }

QCoro::Task<> DetachResourceUsecase::exec() const
{
    co_await ResourceHelper(m_transactions).detachResource(resource, parentType, parentUuid);
}
