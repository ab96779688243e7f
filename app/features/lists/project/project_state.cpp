/*
 * Compares and prints the project screen's state. The header is compared by its field values, so a
 * freshly read project object with the same seven values does not make two states differ.
 */
#include "features/lists/project/project_state.h"

#include "core/presentation/widgets/lists/list_item_info.h"

bool ProjectState::operator==(const ProjectState &other) const
{
    // Equal pointers, two nulls included, settle this at once; with one null the second branch is
    // false before anything is dereferenced.
    const bool sameInfo = projectInfo == other.projectInfo ||
        (projectInfo && other.projectInfo && projectInfo->uuid == other.projectInfo->uuid &&
         projectInfo->title == other.projectInfo->title &&
         projectInfo->isFavorite == other.projectInfo->isFavorite &&
         projectInfo->iconId == other.projectInfo->iconId && projectInfo->memo == other.projectInfo->memo &&
         projectInfo->startDate == other.projectInfo->startDate &&
         projectInfo->endDate == other.projectInfo->endDate);
    return isLoading == other.isLoading && sameInfo && sections == other.sections && items == other.items;
}

QString ProjectState::toString() const
{
    return QStringLiteral("ProjectState(isLoading: %1, projectInfo: %2, sections: %3, items: %4)")
        .arg(isLoading ? QStringLiteral("true") : QStringLiteral("false"),
             projectInfo ? projectInfo->uuid : QStringLiteral("null"), QString::number(sections.size()),
             QString::number(items.size()));
}
