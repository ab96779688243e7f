#pragma once

#include "features/lists/common/list_holder_bloc.h"
#include "features/lists/common/object_list_dependencies.h"
#include "features/lists/project/project_event.h"
#include "features/lists/project/project_state.h"

#include <memory>

class GetProjectInfoUseCase;
class GetProjectListUseCase;

// The state holder of one project's screen: the project's header row and its task rows. It
// re-reads on changes of tasks, projects and folders (a folder's status change alters its
// projects' tasks but is announced for the folder only); after a row action it re-reads the rows
// and keeps the header.
class ProjectBloc : public ListHolderBloc<ProjectEventFamily, ProjectState>
{
public:
    ProjectBloc(QString projectUuid, std::optional<QString> routeId, ObjectListDependencies dependencies,
                std::shared_ptr<ListObjectActions> actions = {}, QObject *parent = nullptr);
    ~ProjectBloc() override;

    // Where the list stores the order the user drags its rows into; none stores nothing.
    std::shared_ptr<ListOrderSaver> orderSaver() const { return m_deps.orderSaver; }

    // "/project/<uuid>".
    static QString routePathOf(const QString &projectUuid);

    const QString projectUuid;

protected:
    QCoro::Task<ProjectState> readState(ProjectState current) override;
    QCoro::Task<ProjectState> readAfterAction(ProjectState current) override;
    QCoro::Task<std::optional<ProjectState>> patchState(ProjectState current, DataChange change) override;

private:
    GetProjectListUseCase &getProjectList();
    GetProjectInfoUseCase &getProjectInfo();

    ObjectListDependencies m_deps;
    std::unique_ptr<GetProjectListUseCase> m_getProjectList;
    std::unique_ptr<GetProjectInfoUseCase> m_getProjectInfo;
};
