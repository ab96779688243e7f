/*
 * Describes the move as an object selection: selectionType is the kind to pick from, while
 * objectType and uuid name the task being changed.
 */
#include "features/lists/common/move_to_another_project.h"

#include "features/lists/common/list_row_actions.h"

void moveToAnotherProject(QWidget *anchor, const QString &taskUuid, const QString &projectUuid)
{
    ObjectSelectionRequest request;
    request.selectionType = QVObjectType::project;
    request.objectType = QVObjectType::task;
    request.uuid = taskUuid;
    request.preselectedUuid = projectUuid;
    ListRowActions::showObjectSelection(anchor, request);
}
