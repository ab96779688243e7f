#pragma once

#include "core/domain/containers/qv_containers.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/util/list_sorter.h"
#include "features/lists/common/objects_result.h"
#include "features/lists/common/system_contexts.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <vector>

// The occurrences of recurring tasks and the split of objects into active and done, from events
// read beforehand.
//
// A recurring task becomes a done copy per completion or skip event (no dates, state completed,
// completion date the event's day) followed by the task moved onto its first occurrence without an
// event; a series with a fixed number of occurrences that all have events is over and leaves only
// its copies.
class ListItemsHelper
{
public:
    // The key of a skipped occurrence: task uuid, "_", the day's seconds since the epoch.
    static QString skipKey(const QString &taskUuid, const QDateTime &date);

    // Appends what one task becomes to `output`: the task itself without rule; otherwise the done
    // copies of its events (only with `withCopies`) and the task on its first open occurrence unless
    // the series is over. Adds the key of every skipped event to `skipKeys` when given.
    static void appendPreparedTask(QVTask task, const QList<QVEvent> &events, bool withCopies,
                                   QSet<QString> *skipKeys, QList<QVTask> &output);

    // Every task through `appendPreparedTask` with its events from the map, then split and sorted
    // without stored order.
    static ObjectsResult<QVTask> prepareTaskList(const QList<QVTask> &tasks,
                                                 const QHash<QString, QList<QVEvent>> &eventsByTask);
    // The same as `appendPreparedTask` for every task followed by `splitObjectsByState`, with each
    // task moved once, straight into its group.
    static ObjectsResult<QVTask> prepareTaskList(QList<QVTask> &&tasks,
                                                 const QHash<QString, QList<QVEvent>> &eventsByTask,
                                                 bool withCopies, QSet<QString> *skipKeys,
                                                 bool useDefaultSorting,
                                                 const std::optional<QVSorting> &sorting);

    // The inbox project is left out; completed or cancelled objects are done, all others (archived
    // ones too) active, in input order; with `useDefaultSorting` the active ones are sorted.
    template<typename T>
    static ObjectsResult<T> splitObjectsByState(const QList<T> &objects, bool useDefaultSorting = true,
                                                const std::optional<QVSorting> &sorting = std::nullopt);
    // The same, moving the objects out of `objects`.
    template<typename T>
    static ObjectsResult<T> splitObjectsByState(QList<T> &&objects, bool useDefaultSorting = true,
                                                const std::optional<QVSorting> &sorting = std::nullopt);

private:
    // Where `object` goes: nowhere (the inbox project), among the done or among the active ones.
    enum class Place { none, active, done };
    static Place placeOf(const QVObject &object, const QVObjectStatusContainer *status)
    {
        if (object.uuid == QStringView(SystemContexts::inboxUuid))
            return Place::none;
        const bool done = object.state == QVObjectState::completed ||
            (status && status->objectStatus == QVObjectStatus::cancelled);
        return done ? Place::done : Place::active;
    }
    // A list of one class with a status skips the cast of each object.
    template<typename T> static Place placeOf(const T &value)
    {
        if constexpr (std::is_base_of_v<QVObjectStatusContainer, T>)
            return placeOf(value, &value);
        else
            return placeOf(objectOf(value), dynamic_cast<const QVObjectStatusContainer *>(&objectOf(value)));
    }
    // The place of every object, with both lists reserved for theirs: growing a list of large
    // objects moves them.
    template<typename T> static std::vector<Place> placesOf(const QList<T> &objects, ObjectsResult<T> &result)
    {
        std::vector<Place> places;
        places.reserve(size_t(objects.size()));
        qsizetype active = 0;
        qsizetype done = 0;
        for (const T &item : objects) {
            const Place place = placeOf(item);
            active += place == Place::active ? 1 : 0;
            done += place == Place::done ? 1 : 0;
            places.push_back(place);
        }
        result.active.reserve(active);
        result.completed.reserve(done);
        return places;
    }
    template<typename T> static const QVObject &objectOf(const T &value)
    {
        if constexpr (std::is_base_of_v<QVObject, T>)
            return value;
        else
            return *value;
    }
};

template<typename T>
ObjectsResult<T> ListItemsHelper::splitObjectsByState(const QList<T> &objects, bool useDefaultSorting,
                                                      const std::optional<QVSorting> &sorting)
{
    ObjectsResult<T> result;
    const std::vector<Place> places = placesOf(objects, result);
    for (qsizetype i = 0; i < objects.size(); ++i) {
        if (const Place place = places[size_t(i)]; place != Place::none)
            (place == Place::done ? result.completed : result.active).append(objects[i]);
    }
    if (useDefaultSorting)
        ListSorter::sort(result.active, {}, sorting);
    return result;
}

template<typename T>
ObjectsResult<T> ListItemsHelper::splitObjectsByState(QList<T> &&objects, bool useDefaultSorting,
                                                      const std::optional<QVSorting> &sorting)
{
    ObjectsResult<T> result;
    const std::vector<Place> places = placesOf(objects, result);
    for (qsizetype i = 0; i < objects.size(); ++i) {
        if (const Place place = places[size_t(i)]; place != Place::none)
            (place == Place::done ? result.completed : result.active).append(std::move(objects[i]));
    }
    objects.clear();
    if (useDefaultSorting)
        ListSorter::sort(result.active, {}, sorting);
    return result;
}
