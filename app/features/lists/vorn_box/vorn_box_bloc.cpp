#include "features/lists/vorn_box/vorn_box_bloc.h"

#include "features/lists/common/get_project_list_use_case.h"

VornBoxBloc::VornBoxBloc(ObjectListDependencies dependencies, std::shared_ptr<ListObjectActions> actions,
                         QObject *parent)
    : ListHolderBloc(
          VornBoxState {}, QString::fromLatin1(routePath), std::nullopt, dependencies.routeVisibility,
          std::move(actions), [](QVObjectType type) { return type != QVObjectType::folder; }, parent)
    , m_deps(std::move(dependencies))
{ }

VornBoxBloc::~VornBoxBloc() = default;

QCoro::Task<VornBoxState> VornBoxBloc::readState(VornBoxState)
{
    if (!m_getProjectList)
        m_getProjectList = std::make_unique<GetProjectListUseCase>(QString::fromLatin1(projectUuid), m_deps);
    const std::shared_ptr<const ListInfo> list = co_await m_getProjectList->call();
    co_return VornBoxState { false, list->sections, list->items };
}
