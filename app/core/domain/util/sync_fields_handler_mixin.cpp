#include "core/domain/util/sync_fields_handler_mixin.h"

#include "core/domain/containers/qv_containers.h"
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
    return current && (*current != *entered || current->timeSpec() != entered->timeSpec());
}

} // namespace

SyncFields SyncFieldsHandlerMixin::prepareSyncFieldsFor(const QVObject &stored, const SyncFieldValues &values)
{
    if (!stored.isSynced && stored.syncFields.isEmpty())
        return {};

    const QVObjectType kind = stored.objectType();
    const bool isTask = kind == QVObjectType::task;
    const bool isProject = kind == QVObjectType::project;

    SyncFields result;
    auto add = [&result](bool changed, const char *name) {
        if (changed)
            result.insert(QLatin1String(name));
    };

    add(differs(std::optional<QString>(stored.title), values.title), "title");
    add(differs(stored.memo, values.memo), "memo");
    add(differs(stored.parentUuid, values.parent), "parent");
    add(differs(std::optional<bool>(stored.isFavorite), values.favorite), "favorite");

    if (isTask || isProject) {
        const auto &dates = dynamic_cast<const QVDatesContainer &>(stored);
        add(differs(dates.startDate, values.startDate), "start_date");
        add(differs(dates.endDate, values.endDate), "end_date");
        add(differs(dates.completionDate, values.completionDate), "completion_date");
        const auto &contexts = dynamic_cast<const QVContextsContainer &>(stored);
        add(differs(std::optional<QStringList>(contexts.contextUuids), values.contexts), "contexts");
    }
    if (isProject) {
        const auto &icon = dynamic_cast<const QVIconContainer &>(stored);
        add(differs(std::optional<qint64>(icon.iconId), values.iconId), "icon_id");
        add(differs(std::optional<QVObjectState>(stored.state), values.state), "state");
    }
    if (isTask)
        add(differs(dynamic_cast<const QVTask &>(stored).repetition, values.repetition), "repetition");

    if (result.isEmpty())
        return result;
    result.insert(QStringLiteral("uuid"));
    result.insert(QStringLiteral("changed_date"));
    if (!stored.isSynced) {
        for (const QString &name : stored.syncFields)
            result.insert(name);
    }
    return result;
}
