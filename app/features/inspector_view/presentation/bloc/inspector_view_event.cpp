/*
 * Turns an inspector event into one line of text with its name and arguments.
 */
#include "features/inspector_view/presentation/bloc/inspector_view_event.h"

namespace {

// A missing value prints as the bare word null.
QString optionalText(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("null");
}

// std::visit needs an overload for every alternative, so a new event type without one here does
// not compile.
struct Printer
{
    QString operator()(const IVRequestDataEvent &) const { return QStringLiteral("requestData()"); }
    QString operator()(const IVSelectionChangedEvent &event) const
    {
        return QStringLiteral("selectionChanged(objectUuid: %1)").arg(optionalText(event.objectUuid));
    }
    QString operator()(const IVArchiveObjectEvent &) const { return QStringLiteral("archiveObject()"); }
    QString operator()(const IVCancelObjectEvent &) const { return QStringLiteral("cancelObject()"); }
    QString operator()(const IVActivateObjectEvent &) const { return QStringLiteral("activateObject()"); }
    QString operator()(const IVToggleCompletionEvent &event) const
    {
        // Both values go into one arg() call, which fills the places in a single pass; a "%2"
        // inside the uuid would stay as it is.
        return QStringLiteral("toggleCompletion(uuid: %1, isComplete: %2)")
            .arg(event.uuid, event.isComplete ? QStringLiteral("true") : QStringLiteral("false"));
    }
};

} // namespace

QString toString(const InspectorViewEvent &event)
{
    return QStringLiteral("InspectorViewEvent.") + std::visit(Printer {}, event);
}
