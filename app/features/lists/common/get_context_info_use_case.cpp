/*
 * Looks up one context and reduces it to a display row; a missing uuid and an unknown context both
 * give a null pointer.
 */
#include "features/lists/common/get_context_info_use_case.h"

#include "core/domain/model/qv_context.h"
#include "core/domain/repository/context_repository.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/common/object_list_dependencies.h"

GetContextInfoUseCase::GetContextInfoUseCase(std::optional<QString> contextUuid,
                                             std::shared_ptr<ContextRepository> contexts)
    : contextUuid(std::move(contextUuid))
    , m_contexts(std::move(contexts))
{ }

QCoro::Task<std::shared_ptr<const ContextItemInfo>> GetContextInfoUseCase::call() const
{
    if (!contextUuid)
        co_return std::shared_ptr<const ContextItemInfo>();
    // Copied into the coroutine's frame, so the repository stays alive through the wait even if
    // this object doesn't.
    const auto contexts = m_contexts;
    const std::optional<QVContext> context = co_await contexts->getContext(*contextUuid);
    if (!context)
        co_return std::shared_ptr<const ContextItemInfo>();
    auto row = std::make_shared<ContextItemInfo>();
    row->uuid = context->uuid;
    row->title = context->title;
    row->subtitle = QString();
    row->isFavorite = context->isFavorite;
    // An empty memo counts as none.
    row->hasMemo = context->memo && !context->memo->isEmpty();
    co_return row;
}
