/*
 * Answers which actions the pane may offer for built-in uuids and kinds. The checks depend on
 * nothing but their arguments; rebuildSections() combines them with the item's status to choose
 * buttons and sections.
 */
#include "features/inspector_view/presentation/inspector_view_helper.h"

#include "core/common/localization/localization.h"
#include "core/common/qv_exception.h"
#include "features/lists/common/system_contexts.h"

namespace {

const QString colorRoot = QStringLiteral("color");
const QString priorityRoot = QStringLiteral("priority");

} // namespace

bool InspectorViewHelper::canEditObject(const QString &uuid)
{
    return uuid != colorRoot && uuid != priorityRoot;
}

bool InspectorViewHelper::canDeleteObject(const QString &uuid)
{
    // Builds on canEditObject(), so whatever cannot be edited cannot be deleted either. Colour and
    // priority contexts below the roots can still be edited.
    return canEditObject(uuid) && !SystemContexts::isColorContext(uuid) &&
        !SystemContexts::isPriorityContext(uuid);
}

QString InspectorViewHelper::getObjectStatusActionTitle(bool cancelled, QVObjectType type)
{
    switch (type) {
    case QVObjectType::folder:
        return translate(cancelled ? QStringLiteral("activate_category") : QStringLiteral("cancel_category"));
    case QVObjectType::project:
        return translate(cancelled ? QStringLiteral("activate_project") : QStringLiteral("cancel_project"));
    // The pane asks only for folders and projects, so reaching this means a caller left out that
    // check.
    default:
        throw QVException(QStringLiteral("Only folders and projects have a status action"));
    }
}

bool InspectorViewHelper::isSystemProject(const QString &uuid)
{
    return uuid == QStringLiteral("vorn_box") || uuid == QStringLiteral("1_step_actions");
}
