/*
 * Declares the requests the inspector's state holder accepts, as small value types joined in one
 * variant. The holder picks its action by the type held, and toString() prints it. Archive, cancel
 * and activate carry no uuid because they apply to the loaded object, while a toggle names its
 * project.
 */
#pragma once

#include <QtCore/QString>

#include <optional>
#include <variant>

struct IVRequestDataEvent
{
    bool operator==(const IVRequestDataEvent &) const = default;
};
struct IVSelectionChangedEvent
{
    // None clears the selection, and the holder falls back to the uuid it was created with.
    std::optional<QString> objectUuid;
    bool operator==(const IVSelectionChangedEvent &) const = default;
};
struct IVArchiveObjectEvent
{
    bool operator==(const IVArchiveObjectEvent &) const = default;
};
struct IVCancelObjectEvent
{
    bool operator==(const IVCancelObjectEvent &) const = default;
};
struct IVActivateObjectEvent
{
    bool operator==(const IVActivateObjectEvent &) const = default;
};
struct IVToggleCompletionEvent
{
    QString uuid;
    // The project's completed flag before the toggle.
    bool isComplete = false;
    bool operator==(const IVToggleCompletionEvent &) const = default;
};

using InspectorViewEvent = std::variant<IVRequestDataEvent, IVSelectionChangedEvent, IVArchiveObjectEvent,
                                        IVCancelObjectEvent, IVActivateObjectEvent, IVToggleCompletionEvent>;

// "InspectorViewEvent.requestData()", "InspectorViewEvent.toggleCompletion(uuid: p1, isComplete: false)".
QString toString(const InspectorViewEvent &event);
