#pragma once

#include "features/lists/common/list_holder_bloc.h"
#include "features/lists/common/object_list_dependencies.h"
#include "features/lists/folders/folders_event.h"
#include "features/lists/folders/folders_state.h"

#include <memory>
#include <optional>

class GetFolderInfoUseCase;
class GetFolderListUseCase;

// The state holder of one level of the folder tree (the root without a folder uuid). A full read
// replaces the header row and the rows; after a row action only the rows are read again. A change of
// named tasks, projects or folders puts the changed rows in place (see GetFolderListUseCase::patch);
// a change of another kind or of the opened folder reads the whole level.
class FoldersBloc : public ListHolderBloc<FoldersEventFamily, FoldersState>
{
public:
    FoldersBloc(std::optional<QString> folderUuid, std::optional<QString> routeId,
                ObjectListDependencies dependencies, std::shared_ptr<ListObjectActions> actions = {},
                QObject *parent = nullptr);
    ~FoldersBloc() override;

    // Where the list stores the order the user drags its rows into; none stores nothing.
    std::shared_ptr<ListOrderSaver> orderSaver() const { return m_deps.orderSaver; }

    // "/projects" at the root, else "/folder/<uuid>".
    static QString routePathOf(const std::optional<QString> &folderUuid);

    const std::optional<QString> folderUuid;

protected:
    QCoro::Task<FoldersState> readState(FoldersState current) override;
    QCoro::Task<FoldersState> readAfterAction(FoldersState current) override;
    QCoro::Task<std::optional<FoldersState>> patchState(FoldersState current, DataChange change) override;

private:
    GetFolderListUseCase &getFolderList();
    GetFolderInfoUseCase &getFolderInfo();

    ObjectListDependencies m_deps;
    std::unique_ptr<GetFolderListUseCase> m_getFolderList;
    std::unique_ptr<GetFolderInfoUseCase> m_getFolderInfo;
};
