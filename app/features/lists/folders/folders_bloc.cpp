/*
 * Loads and refreshes one level of the folder tree. A full read takes the rows and then the opened
 * folder's own data from two use cases; a read after a row action or a patch replaces only
 * sections, items and row ids. Those three come from one result and are replaced together, so that
 * they keep describing the same rows.
 */
#include "features/lists/folders/folders_bloc.h"

#include "core/domain/util/data_change.h"
#include "core/presentation/navigation/route_paths.h"
#include "features/lists/folders/get_folder_info_use_case.h"
#include "features/lists/folders/get_folder_list_use_case.h"

// The base is initialised first, so the route path and the base's dependencies are read before
// `folderUuid` and `dependencies` are moved into the members.
FoldersBloc::FoldersBloc(std::optional<QString> folderUuid, std::optional<QString> routeId,
                         ObjectListDependencies dependencies, std::shared_ptr<ListObjectActions> actions,
                         QObject *parent)
    : ListHolderBloc(FoldersState {}, routePathOf(folderUuid), std::move(routeId),
                     dependencies.routeVisibility, *dependencies.changes, std::move(actions),
                     dependencies.settings, {}, parent)
    , folderUuid(std::move(folderUuid))
    , m_deps(std::move(dependencies))
{ }

FoldersBloc::~FoldersBloc() = default;

QString FoldersBloc::routePathOf(const std::optional<QString> &folderUuid)
{
    return folderUuid ? RoutePaths::folder.locationWith({ *folderUuid })
                      : RoutePaths::projects.locationWith();
}

// Created on first use and then kept, so later reads and patches go through the same object.
GetFolderListUseCase &FoldersBloc::getFolderList()
{
    if (!m_getFolderList)
        m_getFolderList = std::make_unique<GetFolderListUseCase>(folderUuid, m_deps);
    return *m_getFolderList;
}

GetFolderInfoUseCase &FoldersBloc::getFolderInfo()
{
    if (!m_getFolderInfo)
        m_getFolderInfo = std::make_unique<GetFolderInfoUseCase>(folderUuid, m_deps.folders);
    return *m_getFolderInfo;
}

// The previous state is ignored: the result is built from scratch, with the loading flag false.
QCoro::Task<FoldersState> FoldersBloc::readState(FoldersState)
{
    GetFolderListUseCase::Rows list = co_await getFolderList().getRows();
    std::shared_ptr<const FolderItemInfo> header = co_await getFolderInfo().call();
    co_return FoldersState { false, std::move(header), list.info->sections, list.info->items,
                             std::move(list.ids) };
}

// Works on the passed state, so the header data and the loading flag stay as they were.
QCoro::Task<FoldersState> FoldersBloc::readAfterAction(FoldersState current)
{
    GetFolderListUseCase::Rows list = co_await getFolderList().getRows();
    current.sections = list.info->sections;
    current.items = list.info->items;
    current.rowIds = std::move(list.ids);
    co_return current;
}

QCoro::Task<std::optional<FoldersState>> FoldersBloc::patchState(FoldersState current, DataChange change)
{
    // Before the first full read there are no rows to patch, so no patched state is offered.
    if (current.isLoading)
        co_return std::nullopt;
    std::optional<GetFolderListUseCase::Rows> list = co_await getFolderList().patch(
        { current.sections, current.items }, current.rowIds, std::move(change));
    // The use case could not place the change; `current` is dropped unchanged.
    if (!list)
        co_return std::nullopt;
    current.sections = list->info->sections;
    current.items = list->info->items;
    current.rowIds = std::move(list->ids);
    co_return current;
}
