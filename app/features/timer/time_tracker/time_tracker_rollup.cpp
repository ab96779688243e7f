/*
 * Collects what is needed to credit tracked time to the objects above and around the timed ones,
 * then does the crediting. The order is: read() loads objects, ancestor chains and events in
 * batches, rollUp() adds each timed object's own total to its ancestors and contexts, and
 * readReceivers() loads the objects that got an entry in the totals that way. The two reads are
 * coroutines, while rollUp() works purely on what was read.
 */
#include "features/timer/time_tracker/time_tracker_rollup.h"

#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/model/timing_span.h"
#include "features/timer/time_tracker/time_tracker_period.h"

#include <QtCore/QSet>

namespace TimeTrackerRollup {

namespace {

// A uuid with no chain on record counts as a chain of itself, so a direct parent or context still
// receives time when its breadcrumbs were not read.
QStringList chainOf(const QHash<QString, QStringList> &chains, const QString &uuid)
{
    const auto found = chains.constFind(uuid);
    return found != chains.constEnd() ? *found : QStringList { uuid };
}

} // namespace

// The arguments are taken by value because the coroutine can be suspended after the caller's
// expression has ended, when references to temporaries would dangle.
QCoro::Task<Reads> read(TimerDependencies services, QList<TimingSpan> timings, QDate eventsFirst,
                        QDate eventsLast)
{
    Reads reads;
    if (timings.isEmpty())
        co_return reads;
    // Many timings can share a parent. The set drops repeats and the list keeps the order of first
    // appearance.
    QStringList parents;
    QSet<QString> seen;
    for (const TimingSpan &timing : timings)
        if (!seen.contains(timing.parentUuid)) {
            seen.insert(timing.parentUuid);
            parents.append(timing.parentUuid);
        }
    if (services.objectsByUuids)
        reads.objects = co_await services.objectsByUuids(parents);

    // Sets, because tasks of one project or context would otherwise ask for the same chain again.
    QSet<QString> projects;
    QSet<QString> folders;
    QSet<QString> contexts;
    QStringList taskUuids;
    for (const TimedObject &task : reads.objects.tasks) {
        taskUuids.append(task.uuid);
        // The task's parent joins the projects even when it has no timing of its own: its chain
        // leads from the task to the ancestors.
        if (task.parentUuid)
            projects.insert(*task.parentUuid);
        for (const QString &context : task.contextUuids)
            contexts.insert(context);
    }
    for (const TimedObject &project : reads.objects.projects) {
        projects.insert(project.uuid);
        for (const QString &context : project.contextUuids)
            contexts.insert(context);
    }
    for (const TimedObject &folder : reads.objects.folders)
        folders.insert(folder.uuid);
    for (const TimedObject &context : reads.objects.contexts)
        contexts.insert(context.uuid);

    // Each kind is asked for once, and an empty set is skipped. A missing service leaves the
    // chains empty, which chainOf() copes with.
    if (services.uuidBreadcrumbs) {
        if (!projects.isEmpty())
            reads.projectChains = co_await services.uuidBreadcrumbs(QVObjectType::project, projects.values());
        if (!folders.isEmpty())
            reads.folderChains = co_await services.uuidBreadcrumbs(QVObjectType::folder, folders.values());
        if (!contexts.isEmpty())
            reads.contextChains = co_await services.uuidBreadcrumbs(QVObjectType::context, contexts.values());
    }
    if (services.occurrenceEvents && !taskUuids.isEmpty())
        reads.events = co_await services.occurrenceEvents(
            taskUuids, TimeTrackerPeriod::startOfDay(eventsFirst), TimeTrackerPeriod::startOfDay(eventsLast));
    co_return reads;
}

// `objects` is a reference that is written after the await, so the caller must keep it alive until
// the task has finished.
QCoro::Task<> readReceivers(TimerDependencies services, QHash<QString, qint64> totals, TimedObjects &objects)
{
    QSet<QString> known;
    for (const TimedObject &task : objects.tasks)
        known.insert(task.uuid);
    for (const TimedObject &project : objects.projects)
        known.insert(project.uuid);
    for (const TimedObject &folder : objects.folders)
        known.insert(folder.uuid);
    for (const TimedObject &context : objects.contexts)
        known.insert(context.uuid);
    // The keys of `totals` that no loaded object matches. Called after rollUp(), these are mainly
    // ancestors and contexts that had no timing themselves.
    QStringList missing;
    for (auto it = totals.constBegin(); it != totals.constEnd(); ++it)
        if (!known.contains(it.key()))
            missing.append(it.key());
    if (missing.isEmpty() || !services.objectsByUuids)
        co_return;
    const TimedObjects more = co_await services.objectsByUuids(missing);
    objects.tasks += more.tasks;
    objects.projects += more.projects;
    objects.folders += more.folders;
    objects.contexts += more.contexts;
}

// `totals` must hold only the objects' own totals on entry. A second call on the same map would
// pass the time already credited further up and count it twice.
void rollUp(const QList<TimingSpan> &timings, const Reads &reads, QHash<QString, qint64> &totals)
{
    QHash<QString, const TimedObject *> tasks;
    for (const TimedObject &task : reads.objects.tasks)
        tasks.insert(task.uuid, &task);
    QHash<QString, const TimedObject *> projects;
    for (const TimedObject &project : reads.objects.projects)
        projects.insert(project.uuid, &project);

    // The additions are kept apart until the loop ends, so that `totals` still gives own time for
    // every object. With 60 s on a task, 30 s on its project and a folder around both, the project
    // ends at 90 and the folder at 90. Adding in place could pass the project's 90 on and give the
    // folder 150.
    QHash<QString, qint64> additions;
    QSet<QString> done;
    for (const TimingSpan &timing : timings) {
        const QString &parent = timing.parentUuid;
        if (done.contains(parent))
            continue;
        // `totals` already sums all timings of an object, so only its first timing may pass the
        // total on.
        done.insert(parent);
        QStringList chain;
        const QStringList *contextUuids = nullptr;
        // Tasks and projects are recognised by the loaded objects, folders and contexts by the
        // timing's type. A timing that fits none of these leaves the chain empty and credits
        // nobody.
        if (const TimedObject *task = tasks.value(parent)) {
            contextUuids = &task->contextUuids;
            if (task->parentUuid)
                chain = chainOf(reads.projectChains, *task->parentUuid);
        } else if (const TimedObject *project = projects.value(parent)) {
            contextUuids = &project->contextUuids;
            chain = chainOf(reads.projectChains, parent);
        } else if (timing.parentType == QVObjectType::folder) {
            chain = chainOf(reads.folderChains, parent);
        } else if (timing.parentType == QVObjectType::context) {
            chain = chainOf(reads.contextChains, parent);
        }
        if (contextUuids)
            for (const QString &context : *contextUuids)
                chain += chainOf(reads.contextChains, context);
        // Every ancestor and context once, however many paths lead to it.
        QSet<QString> receivers;
        // A chain ends with the object's own uuid, so the object itself is left out here or it
        // would be credited with its own time twice. The ids "priority" and "color" get no time
        // either.
        for (const QString &uuid : chain)
            if (uuid != parent && uuid != QLatin1String("priority") && uuid != QLatin1String("color"))
                receivers.insert(uuid);
        const qint64 total = totals.value(parent);
        for (const QString &uuid : receivers)
            additions[uuid] += total;
    }
    for (auto it = additions.constBegin(); it != additions.constEnd(); ++it)
        totals[it.key()] += it.value();
}

} // namespace TimeTrackerRollup
