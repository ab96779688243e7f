#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

class ProjectItemInfo;
class ProjectRepository;

// The header row of a project list: the project itself as one row, or none when no project with
// the uuid is stored (a deleted project is still stored and has one).
class GetProjectInfoUseCase
{
public:
    GetProjectInfoUseCase(QString projectUuid, std::shared_ptr<ProjectRepository> projects);

    QCoro::Task<std::shared_ptr<const ProjectItemInfo>> call() const;

    const QString projectUuid;

private:
    std::shared_ptr<ProjectRepository> m_projects;
};
