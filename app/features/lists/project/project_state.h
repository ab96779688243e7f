#pragma once

#include "core/presentation/widgets/lists/list_info.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

class ProjectItemInfo;

// What the project screen shows: the project's header row (none while no project with the uuid
// is stored) and its task rows. Rows compare by identity.
struct ProjectState
{
    bool isLoading = true;
    std::shared_ptr<const ProjectItemInfo> projectInfo;
    QList<ListSection> sections;
    QList<ListItemRef> items;

    bool operator==(const ProjectState &other) const;
    QString toString() const;
};
