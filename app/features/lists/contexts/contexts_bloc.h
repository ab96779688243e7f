#pragma once

#include "features/lists/common/list_holder_bloc.h"
#include "features/lists/common/object_list_dependencies.h"
#include "features/lists/contexts/contexts_event.h"
#include "features/lists/contexts/contexts_state.h"

#include <memory>

class GetContextInfoUseCase;
class GetContextListUseCase;

// The state holder of one level of the context tree: the root (no uuid), the colour group
// ("color") or one context. It re-reads on changes of contexts, projects, tasks and folders (a
// folder's status change alters the projects and tasks under a context but is announced for the
// folder only); stored orders, occurrences and the like cause no read. A full read also re-reads
// the opened context's row for the header; the read after a row action keeps it.
class ContextsBloc : public ListHolderBloc<ContextsEventFamily, ContextsState>
{
public:
    ContextsBloc(std::optional<QString> contextUuid, std::optional<QString> routeId,
                 ObjectListDependencies dependencies, std::shared_ptr<ListObjectActions> actions = {},
                 QObject *parent = nullptr);
    ~ContextsBloc() override;

    // Where the list stores the order the user drags its rows into; none stores nothing.
    std::shared_ptr<ListOrderSaver> orderSaver() const { return m_deps.orderSaver; }

    // "/contexts" at the root, else "/context/<uuid>".
    static QString routePathOf(const std::optional<QString> &contextUuid);

    const std::optional<QString> contextUuid;

protected:
    QCoro::Task<ContextsState> readState(ContextsState current) override;
    QCoro::Task<ContextsState> readAfterAction(ContextsState current) override;
    QCoro::Task<std::optional<ContextsState>> patchState(ContextsState current, DataChange change) override;

private:
    GetContextListUseCase &getContexts();
    GetContextInfoUseCase &getContextInfo();

    ObjectListDependencies m_deps;
    std::unique_ptr<GetContextListUseCase> m_getContexts;
    std::unique_ptr<GetContextInfoUseCase> m_getContextInfo;
};
