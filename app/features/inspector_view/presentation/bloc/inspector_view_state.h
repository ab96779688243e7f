#pragma once

#include "features/inspector_view/domain/model/inspector_item_data.h"

#include <QtCore/QString>

#include <memory>
#include <optional>

class QVObject;

// What the inspector pane shows. A change is a copy with fields replaced.
struct InspectorViewState
{
    // None: the pane is empty.
    std::shared_ptr<const InspectorData> inspectorData;
    // The object to load.
    std::optional<QString> selectedUuid;
    // The object below the inspected one whose timing runs.
    std::shared_ptr<const QVObject> activeTimingChildObject;
    // Set when an activation was refused.
    std::shared_ptr<const CancelledObjectInfo> cancelledObjectInfo;

    // The records compare by identity (every load and every refusal is new), the running object by
    // kind and uuid.
    bool operator==(const InspectorViewState &other) const;
    // "InspectorViewState(inspectorData: ..., selectedUuid: ..., ...)".
    QString toString() const;
};
