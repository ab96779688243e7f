/*
 * Reads one project from the repository and copies it into the row object that the project screen
 * shows as its header.
 */
#include "features/lists/project/get_project_info_use_case.h"

#include "core/domain/model/qv_project.h"
#include "core/domain/repository/project_repository.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/common/object_list_dependencies.h"

GetProjectInfoUseCase::GetProjectInfoUseCase(QString projectUuid, std::shared_ptr<ProjectRepository> projects)
    : projectUuid(std::move(projectUuid))
    , m_projects(std::move(projects))
{ }

QCoro::Task<std::shared_ptr<const ProjectItemInfo>> GetProjectInfoUseCase::call() const
{
    // The local copy keeps the repository alive while the coroutine is suspended, even if this
    // object goes away meanwhile.
    const auto projects = m_projects;
    const std::optional<QVProject> project = co_await projects->getProject(projectUuid);
    // A null row is the answer for an unknown project, and the screen then shows no header.
    if (!project)
        co_return std::shared_ptr<const ProjectItemInfo>();
    auto row = std::make_shared<ProjectItemInfo>();
    row->uuid = project->uuid;
    row->title = project->title;
    row->memo = project->memo;
    row->subtitle = QString();
    row->isFavorite = project->isFavorite;
    // A memo that is present but empty counts as none.
    row->hasMemo = project->memo && !project->memo->isEmpty();
    row->iconId = int(project->iconId);
    row->hasActiveReminders = false;
    row->startDate = project->startDate;
    row->endDate = project->endDate;
    co_return row;
}
