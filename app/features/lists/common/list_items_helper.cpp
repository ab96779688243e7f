#include "features/lists/common/list_items_helper.h"

#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/open_occurrence.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <exception>
#include <limits>
#include <vector>

QString ListItemsHelper::skipKey(const QString &taskUuid, const QDateTime &date)
{
    return taskUuid + QLatin1Char('_') + QString::number(DateTimeExt::secondsSinceEpoch(date));
}

void ListItemsHelper::appendPreparedTask(QVTask task, const QList<QVEvent> &events, bool withCopies,
                                         QSet<QString> *skipKeys, QList<QVTask> &output)
{
    if (!task.repetition) {
        output.append(std::move(task));
        return;
    }
    for (const QVEvent &event : events) {
        if (event.type == QVEventType::skipped && skipKeys)
            skipKeys->insert(skipKey(task.uuid, event.date));
        if (withCopies)
            output.append(task.copyWith({ .startDate = Nullable<QDateTime>(nullValue),
                                          .endDate = Nullable<QDateTime>(nullValue),
                                          .completionDate = Nullable<QDateTime>(event.date),
                                          .state = QVObjectState::completed }));
    }
    if (std::optional<QVTask> open = OpenOccurrence::of(std::move(task), events))
        output.append(std::move(*open));
}

ObjectsResult<QVTask> ListItemsHelper::prepareTaskList(const QList<QVTask> &tasks,
                                                       const QHash<QString, QList<QVEvent>> &eventsByTask)
{
    return prepareTaskList(QList<QVTask>(tasks), eventsByTask, true, nullptr, true, std::nullopt);
}

namespace {

// A recurring task of a list: its place in the list and room for what it becomes.
struct SeriesAt
{
    qsizetype index = 0;
    qsizetype room = 0;
};

// What the series [first, end) of a list became, one after the other in `tasks`: series k's end
// there is `ends[k - first]`.
struct SeriesPart
{
    size_t first = 0;
    size_t end = 0;
    QList<QVTask> tasks;
    std::vector<qsizetype> ends;
    QSet<QString> skipKeys;
    // The series whose walk failed, where a walk of one series after the other stops.
    size_t failedAt = std::numeric_limits<size_t>::max();
    std::exception_ptr failure;
};

// Every series of the list walked from its events (moved out of `tasks`). Each series is walked on
// its own, so a long list's are walked in parts on the thread pool.
std::vector<SeriesPart> prepareSeries(QVTask *tasks, const std::vector<SeriesAt> &series,
                                      const QHash<QString, QList<QVEvent>> &eventsByTask, bool withCopies,
                                      bool withSkipKeys)
{
    constexpr size_t kPartSeries = 512;
    constexpr size_t kMostParts = 4;
    const size_t count = std::clamp<size_t>(series.size() / kPartSeries, 1, kMostParts);
    std::vector<SeriesPart> parts(count);
    for (size_t i = 0; i < count; ++i) {
        parts[i].first = series.size() * i / count;
        parts[i].end = series.size() * (i + 1) / count;
    }
    static const QList<QVEvent> kNoEvents;
    const auto walk = [&](SeriesPart &part) {
        qsizetype room = 0;
        for (size_t k = part.first; k < part.end; ++k)
            room += series[k].room;
        part.tasks.reserve(room);
        part.ends.reserve(part.end - part.first);
        for (size_t k = part.first; k < part.end; ++k) {
            QVTask &task = tasks[series[k].index];
            const auto events = eventsByTask.constFind(task.uuid);
            try {
                ListItemsHelper::appendPreparedTask(
                    std::move(task), events != eventsByTask.cend() ? *events : kNoEvents, withCopies,
                    withSkipKeys ? &part.skipKeys : nullptr, part.tasks);
            } catch (...) {
                part.failedAt = k;
                part.failure = std::current_exception();
                return;
            }
            part.ends.push_back(part.tasks.size());
        }
    };
    if (count == 1)
        walk(parts.front());
    else
        QtConcurrent::blockingMap(parts, walk);
    return parts;
}

} // namespace

ObjectsResult<QVTask> ListItemsHelper::prepareTaskList(QList<QVTask> &&tasks,
                                                       const QHash<QString, QList<QVEvent>> &eventsByTask,
                                                       bool withCopies, QSet<QString> *skipKeys,
                                                       bool useDefaultSorting,
                                                       const std::optional<QVSorting> &sorting)
{
    ObjectsResult<QVTask> result;
    // Room for every task in its group, a series at most its copies and its open occurrence in
    // either: a list of tasks that grows moves all of them.
    qsizetype active = 0;
    qsizetype done = 0;
    std::vector<SeriesAt> series;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const QVTask &task = std::as_const(tasks)[i];
        if (task.repetition) {
            const auto events = eventsByTask.constFind(task.uuid);
            const qsizetype copies = withCopies && events != eventsByTask.cend() ? events->size() : 0;
            active += 1;
            done += copies + 1;
            series.push_back({ i, copies + 1 });
        } else if (const Place place = placeOf(task); place != Place::none) {
            (place == Place::done ? done : active) += 1;
        }
    }
    QVTask *const taken = tasks.data();
    std::vector<SeriesPart> parts =
        prepareSeries(taken, series, eventsByTask, withCopies, skipKeys != nullptr);
    result.completed.reserve(done);
    // The open tasks stay where they are (in `tasks`, or among what the series became) and are
    // ordered as pointers; each is then moved once, into its place. Done ones keep their order.
    QList<QVTask *> open;
    open.reserve(active);
    const auto place = [&result, &open](QVTask &task) {
        switch (placeOf(task)) {
        case Place::none:
            break;
        case Place::done:
            result.completed.append(std::move(task));
            break;
        case Place::active:
            open.append(&task);
            break;
        }
    };
    // In the order of the input, as if each series had been walked where it stands.
    size_t ordinal = 0;
    size_t part = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (ordinal == series.size() || series[ordinal].index != i) {
            place(taken[i]);
            continue;
        }
        if (ordinal == parts[part].end) {
            ++part;
            from = 0;
        }
        SeriesPart &made = parts[part];
        if (ordinal == made.failedAt)
            std::rethrow_exception(made.failure);
        const qsizetype to = made.ends[ordinal - made.first];
        for (qsizetype j = from; j < to; ++j)
            place(made.tasks.data()[j]);
        from = to;
        ++ordinal;
    }
    if (skipKeys) {
        for (const SeriesPart &made : parts)
            skipKeys->unite(made.skipKeys);
    }
    if (useDefaultSorting)
        ListSorter::sort(open, {}, sorting);
    result.active.reserve(open.size());
    for (QVTask *task : std::as_const(open))
        result.active.append(std::move(*task));
    tasks.clear();
    return result;
}
