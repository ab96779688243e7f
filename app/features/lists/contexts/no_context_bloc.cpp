#include "features/lists/contexts/no_context_bloc.h"

#include "features/lists/contexts/get_no_context_list_use_case.h"

NoContextBloc::NoContextBloc(std::optional<QString> routeId, ObjectListDependencies dependencies,
                             std::shared_ptr<ListObjectActions> actions, QObject *parent)
    : ListHolderBloc(NoContextState {}, QString::fromLatin1(routePath), std::move(routeId),
                     dependencies.routeVisibility, *dependencies.changes, std::move(actions),
                     dependencies.settings, {}, parent)
    , m_deps(std::move(dependencies))
{ }

NoContextBloc::~NoContextBloc() = default;

QCoro::Task<NoContextState> NoContextBloc::readState(NoContextState)
{
    if (!m_getNoContextList)
        m_getNoContextList = std::make_unique<GetNoContextListUseCase>(m_deps);
    const std::shared_ptr<const ListInfo> list = co_await m_getNoContextList->call();
    co_return NoContextState { false, list->sections, list->items };
}
