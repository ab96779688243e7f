/*
 * Works out which fields of a stored object differ from the entered values, for the caller to
 * record as unsent. Title, memo, parent and favorite are compared for any kind, the other fields
 * only for tasks or projects. Names still pending from earlier edits are merged in once something
 * differs.
 */
#include "core/domain/util/sync_fields_handler_mixin.h"

#include "core/domain/containers/qv_containers.h"
#include "core/domain/model/field_names.h"
#include "core/domain/model/qv_object.h"
#include "core/domain/model/qv_task.h"

namespace {

template<typename T> bool differs(const std::optional<T> &current, const std::optional<T> &entered)
{
    return current != entered;
}

// Date-times are equal when they denote the same moment in the same kind of time.
bool differs(const std::optional<QDateTime> &current, const std::optional<QDateTime> &entered)
{
    if (current.has_value() != entered.has_value())
        return true;
    // Two missing values are equal. The same moment given once in UTC and once in local time
    // counts as a change.
    return current && (*current != *entered || current->timeSpec() != entered->timeSpec());
}

} // namespace

SyncFields SyncFieldsHandlerMixin::prepareSyncFieldsFor(const QVObject &stored, const SyncFieldValues &values)
{
    // Returns before comparing, so an empty result does not prove that the values are equal.
    if (!stored.isSynced && stored.syncFields.isEmpty())
        return {};

    const QVObjectType kind = stored.objectType();
    const bool isTask = kind == QVObjectType::task;
    const bool isProject = kind == QVObjectType::project;

    namespace names = field_names;
    SyncFields result;
    auto add = [&result](bool changed, const FieldName &name) {
        if (changed)
            result.insert(name);
    };

    // An entered value left empty differs from a stored title, so callers supply unedited fields
    // as well.
    add(differs(std::optional<QString>(stored.title), values.title), names::title);
    add(differs(stored.memo, values.memo), names::memo);
    add(differs(stored.parentUuid, values.parent), names::parent);
    add(differs(std::optional<bool>(stored.isFavorite), values.favorite), names::favorite);

    if (isTask || isProject) {
        const auto &dates = dynamic_cast<const QVDatesContainer &>(stored);
        add(differs(dates.startDate, values.startDate), names::startDate);
        add(differs(dates.endDate, values.endDate), names::endDate);
        add(differs(dates.completionDate, values.completionDate), names::completionDate);
        const auto &linked = dynamic_cast<const QVContextsContainer &>(stored);
        // Lists compare in order, so reordered contexts count as changed.
        add(differs(std::optional<QStringList>(linked.contextUuids), values.contexts), names::contexts);
    }
    if (isProject) {
        const auto &icon = dynamic_cast<const QVIconContainer &>(stored);
        add(differs(std::optional<qint64>(icon.iconId), values.iconId), names::iconId);
        add(differs(std::optional<QVObjectState>(stored.state), values.state), names::state);
    }
    if (isTask)
        add(differs(dynamic_cast<const QVTask &>(stored).repetition, values.repetition), names::repetition);

    // Must come before the next inserts, which would make every result non-empty.
    if (result.isEmpty())
        return result;
    result.insert(names::uuid);
    result.insert(names::changedDate);
    if (!stored.isSynced) {
        for (const QString &name : stored.syncFields)
            result.insert(name);
    }
    return result;
}
