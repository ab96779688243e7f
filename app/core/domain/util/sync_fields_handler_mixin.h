#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/model/qv_sync_object.h"
#include "core/domain/model/repetition.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>

#include <optional>

class QVObject;

// The values an editor has just entered, one per changed-field name (each member is named after its
// name in field_names). A value left out counts as no value (so it differs from every present value,
// an empty text included).
struct SyncFieldValues
{
    std::optional<QString> title;
    std::optional<QString> memo;
    std::optional<QString> parent;
    std::optional<bool> favorite;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QDateTime> completionDate;
    std::optional<QStringList> contexts;
    std::optional<qint64> iconId;
    std::optional<QVObjectState> state;
    std::optional<Repetition> repetition;
};

// Used by the editors' save use cases: works out the wire names of the fields an edit changed, so
// that the sync engine sends only those.
class SyncFieldsHandlerMixin
{
public:
    // The new `syncFields` of `stored` (the object as it was before the edit: a task, project,
    // folder or context) after the edit `values`. An object that never reached the server and has
    // no pending names gets an empty set; otherwise the changed names in a fixed order, then "uuid"
    // and "changed_date", then the names still pending from earlier edits of an unsynced object.
    static SyncFields prepareSyncFieldsFor(const QVObject &stored, const SyncFieldValues &values);
};
