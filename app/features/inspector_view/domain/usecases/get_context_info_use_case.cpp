/*
 * Reads one context through its repository and copies it into the inspector's record.
 */
#include "features/inspector_view/domain/usecases/get_context_info_use_case.h"

#include "core/domain/model/qv_context.h"
#include "core/domain/repository/context_repository.h"

namespace inspector {

QCoro::Task<std::optional<ContextInfo>> GetContextInfoUseCase::call() const
{
    const std::optional<QVContext> context = co_await repository->getContext(uuid);
    if (!context)
        co_return std::nullopt;
    // A context carries no completion here: the completion date is none and the completed flag
    // false.
    co_return ContextInfo(context->uuid, context->title, context->memo, QVObjectType::context, std::nullopt,
                          context->parentUuid, context->isFavorite, false);
}

} // namespace inspector
