#include "features/lists/daily_plan/day_list_mixin.h"

#include "core/common/localization/localization.h"
#include "core/common/run_off_thread.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/task_list_head.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/list_sorter.h"
#include "features/lists/common/task_heads.h"
#include "features/lists/daily_plan/kept_day_occurrences.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <array>

DayListMixin::DayListMixin(QDateTime dayDate, DailyPlanDependencies dependencies)
    : dayDate(std::move(dayDate))
    , m_deps(std::move(dependencies))
{ }

QString DayListMixin::listIdOf(const QDateTime &day)
{
    return QLocale(Localization::locale()).toString(day.date(), QStringLiteral("ddMMyyyy"));
}

template<typename T> ObjectsResult<T> DayListMixin::splitObjects(QList<T> objects) const
{
    return splitObjects(std::move(objects), {});
}

template<typename T> ObjectsResult<T> DayListMixin::splitObjects(QList<T> objects, QList<T> more) const
{
    const QDateTime dayEnd = DateTimeExt::endOfDayDt(dayDate);
    enum Part { completed, active, alsoAvailable };
    const auto partOf = [&dayEnd](const T &object) {
        if (object.state == QVObjectState::completed || object.objectStatus == QVObjectStatus::cancelled)
            return completed;
        return object.endDate && *object.endDate <= dayEnd ? active : alsoAvailable;
    };
    // Each part is sized first: growing lists of tens of thousands of tasks would move them again
    // and again.
    std::array<qsizetype, 3> sizes {};
    for (const QList<T> *list : { &objects, &more }) {
        for (const T &object : *list)
            ++sizes[partOf(object)];
    }
    ObjectsResult<T> result;
    result.completed.reserve(sizes[completed]);
    result.active.reserve(sizes[active]);
    result.alsoAvailable.reserve(sizes[alsoAvailable]);
    for (QList<T> *list : { &objects, &more }) {
        for (T &object : *list) {
            switch (partOf(object)) {
            case completed:
                result.completed.append(std::move(object));
                break;
            case active:
                result.active.append(std::move(object));
                break;
            case alsoAvailable:
                result.alsoAvailable.append(std::move(object));
                break;
            }
        }
    }
    return result;
}

template ObjectsResult<QVTask> DayListMixin::splitObjects(QList<QVTask>) const;
template ObjectsResult<QVProject> DayListMixin::splitObjects(QList<QVProject>) const;
template ObjectsResult<QVTask> DayListMixin::splitObjects(QList<QVTask>, QList<QVTask>) const;
template ObjectsResult<QVProject> DayListMixin::splitObjects(QList<QVProject>, QList<QVProject>) const;

// Read once for the tasks and the projects of the day.
QCoro::Task<std::optional<QVSorting>> DayListMixin::dayOrder() const
{
    if (m_order)
        co_return *m_order;
    const auto sortings = m_deps.sortings;
    std::optional<QVSorting> sorting =
        co_await sortings->getSorting(listIdOf(dayDate), QVSortingListType::dailyPlan);
    if (sorting && sorting->state == QVObjectState::deleted)
        sorting.reset();
    m_order = std::make_shared<const std::optional<QVSorting>>(sorting);
    co_return sorting;
}

// A fixed number of reads whatever the number of series: the series, the day's events, the events
// of the multi-day occurrences that end or run on the day (one read over their common span) and the
// tasks of events whose series no longer shows the day (one read).
QCoro::Task<RecurringTasksResult> DayListMixin::getRecurringTasks(QDateTime day) const
{
    const auto taskRepo = m_deps.tasks;
    const auto events = m_deps.events;
    const QDateTime dayStart = DateTimeExt::startOfDay(day);

    SeriesRead series =
        co_await taskRepo->getRecurringSeriesByDate(day, { QVObjectState::active, QVObjectState::completed });
    RecurringTasksResult result;
    QHash<QString, QVEventType> eventTypes;
    for (const QVEvent &event : co_await events->getEventsByDate(dayStart)) {
        result.events.insert(event.objectUuid, event);
        eventTypes.insert(event.objectUuid, event.type);
    }

    const std::shared_ptr<KeptDayOccurrences> kept = m_deps.occurrences;
    std::shared_ptr<const DayOccurrences> made = kept->find(dayStart, series.tasks, eventTypes);
    if (!made) {
        // After a write of some series or of the day's events, what the others gave is kept.
        std::shared_ptr<const DayOccurrences> earlier =
            kept->findMadeOf(dayStart, series.earlier.isEmpty() ? series.tasks : series.earlier);
        // The walk over thousands of series runs off the UI thread, owning what it reads.
        made = co_await runOffThread([day, series = std::move(series), earlier = std::move(earlier),
                                      eventTypes = std::move(eventTypes), events = result.events]() mutable {
            return std::make_shared<const DayOccurrences>(
                earlier ? DayOccurrences::of(day, series, *earlier, std::move(eventTypes), events)
                        : DayOccurrences::of(day, std::move(series.tasks), std::move(eventTypes), events));
        });
        kept->keep(made);
    }
    result.completed = made->done;
    QSet<QString> unmatched;
    for (auto event = result.events.cbegin(); event != result.events.cend(); ++event) {
        if (!made->matched.contains(event.key()))
            unmatched.insert(event.key());
    }

    QHash<QString, QList<QDateTime>> eventDays;
    if (!made->spanningUuids.isEmpty()) {
        for (const QVEvent &event :
             co_await events->getEventsByObjectsBetween(made->spanningUuids, made->spanFirst, made->spanLast))
            eventDays[event.objectUuid].append(event.date);
    }
    for (const DayOccurrences::Occurrence &occurrence : made->occurrences) {
        if (occurrence.span) {
            const QList<QDateTime> done = eventDays.value(occurrence.task.uuid);
            const std::pair<QDateTime, QDateTime> span = *occurrence.span;
            if (std::any_of(done.begin(), done.end(),
                            [&](const QDateTime &date) { return date >= span.first && date <= span.second; }))
                continue;
        }
        result.active.append(occurrence.task);
    }

    // An occurrence done on the day stays visible after its series moved, ended or lost its rule.
    if (!unmatched.isEmpty()) {
        const QList<QVTask> doneTasks =
            co_await taskRepo->getTasksByUuids(QStringList(unmatched.begin(), unmatched.end()),
                                               { QVObjectState::active, QVObjectState::completed,
                                                 QVObjectState::archived, QVObjectState::hidden });
        for (const QVTask &task : doneTasks) {
            if (task.objectStatus != QVObjectStatus::defaultStatus)
                continue;
            result.completed.append(doneOccurrence(task, result.events.value(task.uuid)));
        }
    }
    co_return result;
}

QCoro::Task<DayListMixin::DayTasks> DayListMixin::getDayTasks(bool includeAlsoAvailableTasks,
                                                              bool includeCompletedTasks,
                                                              std::optional<qsizetype> wholeRows,
                                                              bool alsoAvailableShown) const
{
    const auto taskRepo = m_deps.tasks;
    QList<QVTask> candidates = wholeRows
        ? co_await taskRepo->getTaskKeysByDate(dayDate, includeAlsoAvailableTasks, includeCompletedTasks)
        : co_await taskRepo->getTasksByDate(dayDate, includeAlsoAvailableTasks, includeCompletedTasks);
    RecurringTasksResult recurring = co_await getRecurringTasks(dayDate);
    const std::optional<QVSorting> order = co_await dayOrder();
    // A day can list tens of thousands of overdue tasks: they are split and ordered off the UI
    // thread, which only keeps `this` alive meanwhile.
    DayTasks result;
    result.tasks = co_await runOffThread([this, candidates = std::move(candidates),
                                          occurrences = std::move(recurring.active),
                                          completed = std::move(recurring.completed), order]() mutable {
        // The one-off tasks, then the occurrences, as the first screen has them before its sort;
        // not joined first, which would move tens of thousands of tasks once more.
        ObjectsResult<QVTask> split = splitObjects(std::move(candidates), std::move(occurrences));
        if (!split.active.isEmpty())
            ListSorter::sort(split.active, {}, order);
        if (!split.alsoAvailable.isEmpty())
            ListSorter::sort(split.alsoAvailable, {}, order);
        split.completed.append(std::move(completed));
        if (!split.completed.isEmpty())
            ListSorter::sort(split.completed);
        return split;
    });
    result.events = std::move(recurring.events);
    if (!wholeRows)
        co_return result;

    // The keys of one-off tasks at the head of the list become whole tasks; the recurring ones
    // (their occurrences and done copies) were read whole.
    QList<QList<QVTask> *> parts = { &result.tasks.active, &result.tasks.alsoAvailable,
                                     &result.tasks.completed };
    // The shown parts follow each other on the screen: the first `wholeRows` of them all are whole.
    if (!alsoAvailableShown)
        parts.removeOne(&result.tasks.alsoAvailable);
    result.whole = co_await task_heads::complete(taskRepo, std::move(parts), *wholeRows);
    co_return result;
}

QCoro::Task<std::optional<DayListMixin::OpenHead>> DayListMixin::getOpenHead(qsizetype rows) const
{
    const auto taskRepo = m_deps.tasks;
    const std::optional<QVSorting> order = co_await dayOrder();
    const std::optional<QVSortingType> type =
        order ? std::optional<QVSortingType>(order->type) : std::nullopt;
    QStringList named;
    if (type == QVSortingType::manually && order->listItems)
        named = *order->listItems;
    std::optional<TaskListHead> head =
        co_await taskRepo->getTaskHeadByDate(dayDate, type, std::move(named), rows);
    if (!head)
        co_return std::nullopt;
    // Occurrences moved onto the day may run past it: those are also available, not open.
    QList<QVTask> occurrences = splitObjects((co_await getRecurringTasks(dayDate)).active).active;
    OpenHead result { {}, head->openOneOffCount + occurrences.size() };
    if (result.openCount <= rows)
        co_return std::nullopt;
    // As the whole read has them before its sort: the one-off tasks by id, then the occurrences.
    QList<QVTask> &tasks = head->tasks;
    std::ranges::sort(tasks, {}, [](const QVTask &task) { return task.internalId.value_or(0); });
    tasks.append(std::move(occurrences));
    ListSorter::sort(tasks, {}, order);
    tasks.resize(rows);
    co_await task_heads::complete(taskRepo, { &tasks }, rows);
    result.tasks = std::move(tasks);
    co_return result;
}

QCoro::Task<ObjectsResult<QVProject>> DayListMixin::getDayProjects(bool includeAlsoAvailableProjects,
                                                                   bool includeCompletedProjects) const
{
    const auto projectRepo = m_deps.projects;
    const QList<QVProject> candidates = co_await projectRepo->getProjectsByDate(
        dayDate, includeAlsoAvailableProjects, includeCompletedProjects);
    ObjectsResult<QVProject> result = splitObjects(candidates);
    const std::optional<QVSorting> order = co_await dayOrder();
    if (!result.active.isEmpty())
        ListSorter::sort(result.active, {}, order);
    if (!result.alsoAvailable.isEmpty())
        ListSorter::sort(result.alsoAvailable, {}, order);
    if (!result.completed.isEmpty())
        ListSorter::sort(result.completed);
    co_return result;
}
