/*
 * Formats an event for logs; one generic lambda serves the three event types because their fields
 * have the same names.
 */
#include "features/lists/common/object_status_change_event.h"

#include "core/domain/model/qv_enum_traits.h"

QString toString(const ObjectStatusChangeEvent &event)
{
    // Indexed by the variant's position, so the order must match ObjectStatusChangeEvent:
    // OSCCancelEvent is index 1, "cancel".
    static const char *const cases[] = { "activate", "cancel", "archive" };
    return std::visit(
        [&event](const auto &value) -> QString {
            return QStringLiteral("ObjectStatusChangeEvent.") + QLatin1String(cases[event.index()]) +
                QStringLiteral("(objectType: ") + enumText(value.objectType) +
                QStringLiteral(", objectUuid: ") + value.objectUuid + QLatin1Char(')');
        },
        event);
}
