#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/model/qv_sync_object.h"
#include "core/domain/model/repetition.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>

#include <optional>

class QVObject;

// The values an editor has just entered, one per wire name. A value left out counts as no value
// (so it differs from every present value, an empty text included).
struct SyncFieldValues
{
    std::optional<QString> title; // "title"
    std::optional<QString> memo; // "memo"
    std::optional<QString> parent; // "parent"
    std::optional<bool> favorite; // "favorite"
    std::optional<QDateTime> startDate; // "start_date"
    std::optional<QDateTime> endDate; // "end_date"
    std::optional<QDateTime> completionDate; // "completion_date"
    std::optional<QStringList> contexts; // "contexts"
    std::optional<qint64> iconId; // "icon_id"
    std::optional<QVObjectState> state; // "state"
    std::optional<Repetition> repetition; // "repetition"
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
