/*
 * Loads and refreshes the state of one project's screen. A full read fetches the rows and then the
 * header, and the first one may show only part of the list and finish it later. A data change is
 * first tried as a patch of the affected task rows, which gives up with an empty result when the
 * patch cannot be made. The two use cases are created on first need and then reused by all these
 * paths.
 */
#include "features/lists/project/project_bloc.h"

#include "core/presentation/navigation/route_paths.h"
#include "features/lists/common/get_project_list_use_case.h"
#include "features/lists/project/get_project_info_use_case.h"

// The base class is initialised before the members, so it reads the uuid and the dependencies
// before they are moved into place below. `dependencies.changes` is dereferenced here and must be
// set.
ProjectBloc::ProjectBloc(QString projectUuid, std::optional<QString> routeId,
                         ObjectListDependencies dependencies, std::shared_ptr<ListObjectActions> actions,
                         QObject *parent)
    : ListHolderBloc(
          ProjectState {}, routePathOf(projectUuid), std::move(routeId), dependencies.routeVisibility,
          *dependencies.changes, std::move(actions), dependencies.settings,
          [](QVObjectType type) {
              return type == QVObjectType::project || type == QVObjectType::task ||
                  type == QVObjectType::folder;
          },
          parent)
    , projectUuid(std::move(projectUuid))
    , m_deps(std::move(dependencies))
{ }

// Defined here because the header only forward-declares the two use cases, and deleting them
// through unique_ptr needs their full types.
ProjectBloc::~ProjectBloc() = default;

QString ProjectBloc::routePathOf(const QString &projectUuid)
{
    return RoutePaths::project.locationWith({ projectUuid });
}

GetProjectListUseCase &ProjectBloc::getProjectList()
{
    if (!m_getProjectList)
        m_getProjectList = std::make_unique<GetProjectListUseCase>(projectUuid, m_deps);
    return *m_getProjectList;
}

GetProjectInfoUseCase &ProjectBloc::getProjectInfo()
{
    if (!m_getProjectInfo)
        m_getProjectInfo = std::make_unique<GetProjectInfoUseCase>(projectUuid, m_deps.projects);
    return *m_getProjectInfo;
}

QCoro::Task<ProjectState> ProjectBloc::readState(ProjectState current)
{
    // An opening screen shows its first screen at once; later reads replace the rows whole, so
    // that rows scrolled to keep their look.
    std::shared_ptr<const ListInfo> list;
    if (current.isLoading) {
        GetProjectListUseCase::FirstScreen first = co_await getProjectList().getFirstScreen();
        list = std::move(first.info);
        // The first screen may already hold the whole list, and then no second read is queued.
        if (!first.whole) {
            completeLater(
                [uuid = projectUuid, deps = m_deps](ProjectState shown) -> QCoro::Task<ProjectState> {
                    // The later read works on its own use case and on copies of the uuid and
                    // dependencies, not on members of the bloc. It replaces only sections and
                    // items in the state shown by then, so the header stays.
                    GetProjectListUseCase useCase(uuid, deps);
                    const std::shared_ptr<const ListInfo> whole = co_await useCase.call();
                    shown.sections = whole->sections;
                    shown.items = whole->items;
                    co_return shown;
                });
        }
    } else {
        list = co_await getProjectList().call();
    }
    std::shared_ptr<const ProjectItemInfo> header = co_await getProjectInfo().call();
    // Loading ends here, so the next read takes the branch that fetches the whole list.
    co_return ProjectState { false, std::move(header), list->sections, list->items };
}

QCoro::Task<std::optional<ProjectState>> ProjectBloc::patchState(ProjectState current, DataChange change)
{
    // A change of the project or of a folder above it may alter every row.
    if (current.isLoading || change.touches(QVObjectType::project) || change.touches(QVObjectType::folder))
        co_return std::nullopt;
    const QSet<QString> uuids = change.uuids(QVObjectType::task).value_or(QSet<QString>());
    const std::optional<GetProjectListUseCase::ChangedRows> fresh =
        co_await getProjectList().readRowsOf(uuids);
    if (!fresh)
        co_return std::nullopt;
    // The same uuids go to both calls, so the patch knows which rows were asked for as well as
    // which came back.
    std::optional<ListInfo> patched =
        getProjectList().patch({ current.sections, current.items }, uuids, *fresh);
    if (!patched)
        co_return std::nullopt;
    current.sections = std::move(patched->sections);
    current.items = std::move(patched->items);
    co_return current;
}

QCoro::Task<ProjectState> ProjectBloc::readAfterAction(ProjectState current)
{
    // Reads the whole list, not just a first screen, and leaves the other fields of the state as
    // they were.
    const std::shared_ptr<const ListInfo> list = co_await getProjectList().call();
    current.sections = list->sections;
    current.items = list->items;
    co_return current;
}
