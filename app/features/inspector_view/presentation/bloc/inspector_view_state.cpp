/*
 * Decides when two pane states count as equal and turns a state into text. Loaded data and
 * refusals compare by pointer, while the running child goes through sameObject, so a freshly built
 * copy of the same child does not make a new state.
 */
#include "features/inspector_view/presentation/bloc/inspector_view_state.h"

#include "core/domain/model/qv_object.h"

namespace {

bool sameObject(const std::shared_ptr<const QVObject> &a, const std::shared_ptr<const QVObject> &b)
{
    // Two empty pointers match, one empty pointer and an object do not; past this point both can
    // be dereferenced.
    if (!a || !b)
        return !a && !b;
    // The title counts too, so renaming the child makes the states differ.
    return a->objectType() == b->objectType() && a->uuid == b->uuid && a->title == b->title;
}

} // namespace

bool InspectorViewState::operator==(const InspectorViewState &other) const
{
    return selectedUuid == other.selectedUuid &&
        sameObject(activeTimingChildObject, other.activeTimingChildObject) &&
        inspectorData == other.inspectorData && cancelledObjectInfo == other.cancelledObjectInfo;
}

QString InspectorViewState::toString() const
{
    const QString null = QStringLiteral("null");
    const QString data = inspectorData
        ? QStringLiteral("InspectorData(itemData: %1)").arg(inspectorData->itemData.uuid)
        : null;
    const QString child = activeTimingChildObject ? activeTimingChildObject->uuid : null;
    const QString cancelled = cancelledObjectInfo
        ? QStringLiteral("CancelledObjectInfo(uuid: %1, parentName: %2)")
              .arg(cancelledObjectInfo->uuid, cancelledObjectInfo->parentName)
        : null;
    // One arg call fills all four places in a single pass, so a parent name containing "%1" is
    // printed as it stands.
    return QStringLiteral(
               "InspectorViewState(inspectorData: %1, selectedUuid: %2, activeTimingChildObject: %3, "
               "cancelledObjectInfo: %4)")
        .arg(data, selectedUuid.value_or(null), child, cancelled);
}
