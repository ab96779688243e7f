/*
 * Turns tasks, projects, contexts, folders and file resources into the row objects that lists
 * show. Tasks pass through three stages: prepareTaskList splits and sorts them with the events of
 * their series, readTaskRows collects settings and side data in bulk, and buildTaskRows makes the
 * rows from that data without further reads. Projects, contexts and folders follow a shorter path,
 * where counts and breadcrumbs are fetched for the whole list and then handed to a plain row
 * builder. Long work is moved to a pool thread while the coroutine waits, so the object must stay
 * alive until the returned task has finished.
 */
#include "features/lists/common/list_items_helper_mixin.h"

#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/common/run_off_thread.h"
#include "core/domain/file_storage/file_storage.h"
#include "core/domain/model/checklist_item_data.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_reminder.h"
#include "core/domain/model/resource_file_container.h"
#include "core/domain/repetition/get_task_repetition_info_use_case.h"
#include "core/domain/repository/checklist_repository.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/reminder_repository.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/usecases/objects/checklist_helper.h"
#include "core/domain/util/active_reminders.h"
#include "core/domain/util/date_time_ext.h"
#include "features/lists/common/child_count_getter.h"
#include "features/lists/common/lazy_task_item_info.h"
#include "features/lists/common/list_dates_formatter.h"
#include "features/lists/common/object_list_dependencies.h"
#include "features/lists/common/system_contexts.h"
#include "features/lists/common/task_heads.h"
#include "features/lists/common/task_row_completion.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <vector>

namespace {

// Taken from TaskRowCompletion instead of being spelt out here, so the project and folder chips
// built below have no separator of their own that could drift.
const QString &kBreadcrumbSeparator = TaskRowCompletion::breadcrumbSeparator();

QList<LinkedObjectInfo> contextChips(const QStringList &uuids, const QHash<QString, QStringList> &breadcrumbs)
{
    return TaskRowCompletion::contextChips(uuids, breadcrumbs);
}

// The colour of the first colour context among the object's contexts.
std::optional<quint32> borderColorOf(const QStringList &contextUuids)
{
    // The order of the contexts decides: with a plain context first and two colour contexts after
    // it, the second entry gives the border and the third is not looked at.
    for (const QString &uuid : contextUuids) {
        if (std::optional<quint32> color = SystemContexts::colorOf(uuid))
            return color;
    }
    // No colour context means no border colour, which is different from a colour with the value 0.
    return std::nullopt;
}

bool hasText(const std::optional<QString> &text)
{
    // An absent text and an empty one count the same, so a memo that was cleared to an empty
    // string does not make hasMemo true.
    return text && !text->isEmpty();
}

// The rows of a first screen cost less to make than a hop to the thread pool and back, which
// lasts a good part of a millisecond while the machine is busy: up to this many tasks the work
// runs on the calling thread.
constexpr qsizetype kRowsMadeInPlace = 256;

// `work` on the calling thread for `count` tasks up to kRowsMadeInPlace, else as runOffThread.
template<typename Work>
auto runOffThreadWhenLong(qsizetype count, Work work) -> QCoro::Task<std::invoke_result_t<Work &>>
{
    // The limit itself still runs in place: 256 tasks are handled here, 257 go to the pool.
    // Callers may not rely on either thread, so the work has to be fit for both.
    if (count <= kRowsMadeInPlace)
        co_return work();
    // The work is moved along with what it captured, so lists captured by value travel to the
    // other thread without being copied.
    co_return co_await runOffThread(std::move(work));
}

// The distinct uuids that the rows of a list name. Rows repeat the last one (the tasks of one
// project) or share one string's data (the contexts of one read): both are found before the text
// is hashed, which costs more than the rest of a row's gathering.
class DistinctRowUuids
{
public:
    // Three steps from cheap to dear: compare with the last uuid, look up the address and length
    // of the string's data, and hash the text last. The view and the addresses own nothing, so the
    // strings passed in must stay alive during the gathering; a freed and reused address would
    // make a new uuid look already seen.
    void insert(const QString &uuid)
    {
        if (m_hasLast && QStringView(uuid) == m_last)
            return;
        // Set before the address check, so a uuid already counted also becomes the last one and
        // its direct repeats end at the first comparison.
        m_last = uuid;
        m_hasLast = true;
        if (m_seenData.contains({ uuid.constData(), uuid.size() }))
            return;
        // Two strings with equal text but separate data both get past the address check; the set
        // of texts below then merges them.
        m_seenData.insert({ uuid.constData(), uuid.size() });
        m_uuids.insert(uuid);
    }
    // The values come out of a hash set, so their order is unspecified and callers must not match
    // them to rows by position.
    QStringList values() const { return m_uuids.values(); }

private:
    // The data of strings already counted, and of the last one, alive while the rows are.
    QStringView m_last;
    // Needed because a fresh view compares equal to an empty string: without the flag an empty
    // uuid coming first would be dropped as a repeat.
    bool m_hasLast = false;
    // Address and length together, as one address alone would not tell apart strings of different
    // length over the same data.
    QSet<std::pair<const QChar *, qsizetype>> m_seenData;
    QSet<QString> m_uuids;
};

std::optional<DatesInfo> prepareDatesInfo(const std::optional<QDateTime> &start,
                                          const std::optional<QDateTime> &end, bool includeEndTime,
                                          bool includeStartTime, bool inactive, const ListClock &clock,
                                          const DeviceSettings &settings)
{
    return TaskRowCompletion::datesInfo(start, end, includeEndTime, includeStartTime, inactive, clock,
                                        ListDatesFormatter(settings));
}

std::shared_ptr<const RepetitionInfo> repetitionStrip(const QVTask &task, const QList<QVEvent> &events)
{
    // The result is shared and const, so rows can hold the strip without copying it. This function
    // is handed to the row context as its strip callback and is called with the events of one
    // series.
    return std::make_shared<const RepetitionInfo>(GetTaskRepetitionInfoUseCase(task, events).call());
}

template<typename T> QList<qint64> internalIds(const QList<T> &objects)
{
    // Objects without an internal id are left out, so the result can be shorter than the input:
    // three objects of which one has no id give two ids. Use it as a set of keys and never by
    // position.
    QList<qint64> ids;
    ids.reserve(objects.size());
    for (const T &object : objects) {
        if (object.internalId)
            ids.append(*object.internalId);
    }
    return ids;
}

QCoro::Task<QHash<qint64, QList<QVReminder>>> readReminders(std::shared_ptr<ReminderRepository> repository,
                                                            QList<qint64> ids, QVObjectType type)
{
    // An empty id list is answered without asking the repository. The parameters are taken by
    // value because the coroutine keeps them in its frame while it is suspended.
    if (ids.isEmpty())
        co_return QHash<qint64, QList<QVReminder>>();
    co_return co_await repository->getRemindersByObjects(ids, type);
}

// The internal ids of the objects one of whose reminders is still to come (-> true); the others are
// absent.
template<typename T>
QHash<qint64, bool> activeReminders(const QList<T> &objects,
                                    const QHash<qint64, QList<QVReminder>> &reminders)
{
    // Absent and false mean the same to the callers, which read it with value(id, false).
    QHash<qint64, bool> active;
    if (reminders.isEmpty())
        return active;
    // One time for the whole pass, so two objects with the same reminder time cannot get different
    // answers because the clock moved between them.
    const QDateTime now = DateTimeExt::nowWithoutMilliseconds();
    for (const T &object : objects) {
        if (!object.internalId)
            continue;
        const auto found = reminders.constFind(*object.internalId);
        if (found == reminders.cend())
            continue;
        for (const QVReminder &reminder : *found) {
            if (ActiveReminders::isActive(reminder, object, now)) {
                active.insert(*object.internalId, true);
                // One active reminder settles the answer, so the remaining ones of this object are
                // not tested.
                break;
            }
        }
    }
    return active;
}

template<typename T>
QCoro::Task<QHash<qint64, bool>> remindersMap(std::shared_ptr<ReminderRepository> repository,
                                              QList<T> objects, QVObjectType type)
{
    // The ids are taken from the objects before the wait, and the objects are used again after it.
    // They are therefore a by-value parameter, which lives in the coroutine frame until the
    // reminders arrive.
    const QHash<qint64, QList<QVReminder>> reminders =
        co_await readReminders(std::move(repository), internalIds(objects), type);
    co_return activeReminders(objects, reminders);
}

// The tasks of `lists[index]` among the first `count` tasks of all `lists` one after the other
// (all of them without `count`).
QList<QVTask> firstOf(const QList<QList<QVTask>> &lists, qsizetype index, std::optional<qsizetype> count)
{
    const QList<QVTask> &list = lists[index];
    // Without a limit the list itself is returned, which shares its data and copies no task.
    if (!count)
        return list;
    qsizetype before = 0;
    for (qsizetype i = 0; i < index; ++i)
        before += lists[i].size();
    // The limit runs over the lists in a row. With lists of 30 and 50 tasks and a count of 40,
    // index 0 gives min(40, 30) = 30 tasks and index 1 gives 40 - 30 = 10. With a count of 20 the
    // second value would be -10, which the clamp turns into an empty list.
    return list.first(std::clamp(*count - before, qsizetype(0), list.size()));
}

// The requests of `checklistItemCountMap`: one-off tasks by their undated items, open occurrences
// by the items of their day; done copies get no count.
struct ChecklistCountRequests
{
    // Two lists because they are read by separate calls: these requests carry no date, while the
    // occurrence requests carry the end date of the task.
    QList<ChecklistCountRequest> plain;
    QList<ChecklistCountRequest> occurrences;

    // Decides which tasks ask for a count. buildTaskRows repeats the same test when it fills
    // countedIds, so a change here has to be made there as well.
    void add(const QVTask &task)
    {
        // The counts are keyed by internal id, so a task without one has nothing to be asked or
        // answered by.
        if (!task.internalId)
            return;
        if (!task.repetition)
            plain.append({ *task.internalId, std::nullopt });
        else if (task.state != QVObjectState::completed)
            occurrences.append({ *task.internalId, task.endDate });
    }
};

// Task internal id -> number of checklist items.
QCoro::Task<QHash<qint64, qint64>> checklistItemCountMap(std::shared_ptr<ChecklistRepository> checklists,
                                                         ChecklistCountRequests requests)
{
    // Either read is skipped when nothing asks for it, and ids without an entry are read as 0 by
    // the row builder.
    QHash<qint64, qint64> counts;
    if (!requests.plain.isEmpty())
        counts = co_await checklists->getChecklistItemCountMap(std::move(requests.plain));
    // The second result is merged into the first; insert replaces the value of an id that is
    // present in both.
    if (!requests.occurrences.isEmpty())
        counts.insert(co_await checklists->getChecklistItemCountMap(std::move(requests.occurrences), true));
    co_return counts;
}

// Task internal id -> the checklist items shown under its row: those of active
// tasks, of the occurrence day (`day`, else the day the task stands on) for
// recurring ones, in the order the checklist shows them (the occurrence's own
// manual order, read for all rows at once).
QCoro::Task<QHash<qint64, QList<ListItemsHelperMixin::Checklist>>>
checklistsMap(ListRowDependencies rows, QList<QVTask> tasks, std::optional<QDateTime> day)
{
    // Tasks are keyed by internal id throughout, and the two hashes beside the requests keep what
    // the answer lacks: the uuid of the parent task and the id of its manual order.
    QList<ChecklistCountRequest> requests;
    QHash<qint64, QString> taskUuids;
    QHash<qint64, QString> orderIds;
    for (const QVTask &task : std::as_const(tasks)) {
        // Items are kept for active tasks only. The row builder mirrors this test in itemIds, and
        // the two must agree.
        if (!task.internalId || task.state != QVObjectState::active)
            continue;
        // A one-off task keeps this empty. For a recurring task it is the day asked for, or its
        // own end date: with a day of 5 May and a task ending on 3 May, the items of 5 May are
        // requested.
        std::optional<QDateTime> occurrence;
        if (task.repetition)
            occurrence = day ? day : task.endDate;
        requests.append({ *task.internalId, occurrence });
        taskUuids.insert(*task.internalId, task.uuid);
        // The occurrence goes into the order id too, so different days of one series can be sorted
        // by hand independently.
        orderIds.insert(*task.internalId, ChecklistHelper::sortingListId(task.uuid, occurrence));
    }
    QHash<qint64, QList<ListItemsHelperMixin::Checklist>> result;
    if (requests.isEmpty())
        co_return result;
    QHash<qint64, QList<QVChecklist>> items = co_await rows.checklists->getChecklistsByTasks(requests);
    QStringList listIds;
    // A list with a single item needs no order, so its id is not asked for. If that leaves nothing
    // to ask, the sorting read is skipped altogether.
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (it.value().size() > 1)
            listIds.append(orderIds.value(it.key()));
    }
    QHash<QString, QVSorting> orders;
    if (!listIds.isEmpty())
        orders = co_await rows.sortings->getSortings(listIds, QVSortingListType::checklist);
    // Iterated without const because the items are sorted in place inside the hash before they are
    // turned into row data.
    for (auto it = items.begin(); it != items.end(); ++it) {
        // Lists of one item and lists without a stored order both end up here with nothing found,
        // and the sorter is then given no manual order.
        const auto order = orders.constFind(orderIds.value(it.key()));
        ListSorter::sort<QVChecklist>(
            it.value(), {}, order == orders.cend() ? std::nullopt : std::optional<QVSorting>(*order));
        QList<ListItemsHelperMixin::Checklist> data;
        for (const QVChecklist &item : std::as_const(it.value())) {
            auto entry = std::make_shared<ChecklistItemData>();
            entry->internalId = item.internalId;
            entry->uuid = item.uuid;
            entry->title = item.title;
            // The parent comes from the hash filled above, by the internal id the items are
            // grouped under.
            entry->parentUuid = taskUuids.value(it.key());
            entry->completed = item.state == QVObjectState::completed;
            data.append(std::move(entry));
        }
        result.insert(it.key(), std::move(data));
    }
    co_return result;
}

QCoro::Task<ResourceFileContainer> resourceContainer(std::shared_ptr<FileStorage> storage,
                                                     QVResource resource)
{
    // Name and size come from the resource itself, while the path and the local check need the
    // storage and are awaited one after the other, both with the stored name.
    const QVFileResource file(resource);
    const QString storedName = file.originalFileName();
    ResourceFileContainer container;
    container.fileData.fileName = file.fileName();
    container.fileData.originalFileName = storedName;
    container.fileData.fileSize = file.fileSize();
    container.fileData.path = co_await storage->getFilePath(storedName);
    container.isLocal = co_await storage->fileExists(storedName);
    // Moved last, once everything derived from the resource has been filled in.
    container.resource = std::move(resource);
    co_return container;
}

template<typename Row>
QCoro::Task<std::shared_ptr<Row>> resourceRow(std::shared_ptr<FileStorage> storage, QVResource resource)
{
    // Shared by the file, audio and image rows: Row needs a uuid, a title and a data pointer that
    // takes a ResourceFileContainer.
    auto row = std::make_shared<Row>();
    row->uuid = resource.uuid;
    // Uuid and title are read before the resource is moved into resourceContainer below. Moving
    // these lines after it would read a moved-from object.
    row->title = QVFileResource(resource).fileName();
    row->data = std::make_shared<const ResourceFileContainer>(
        co_await resourceContainer(std::move(storage), std::move(resource)));
    co_return row;
}

} // namespace

// What the rows of a list need besides their tasks, read with one statement per kind for every row.
struct TaskRowReads
{
    // The three flags are overwritten from the app settings by readTaskRows.
    bool showCompleted = true;
    bool showStartTimes = true;
    bool showEndTimes = true;
    // Keyed by the uuid of the parent, as is iconIds. A parent without an entry gets no chip.
    QHash<QString, QStringList> parentBreadcrumbs;
    QHash<QString, qint64> iconIds;
    QHash<QString, QStringList> contextBreadcrumbs;
    // Behind a shared pointer because light rows keep it through their context after the reads are
    // gone. readTaskRows leaves it set, with an empty hash when there are no events.
    std::shared_ptr<const QHash<QString, QList<QVEvent>>> eventsByTask;
    // Keyed by the internal id of the task, as are the reminders and the checklist items below.
    // One-off tasks and open occurrences share this map.
    QHash<qint64, qint64> checklistCounts;
    QHash<qint64, QList<QVReminder>> reminders;
    QHash<qint64, QList<ListItemsHelperMixin::Checklist>> checklists;
    // A set of ids instead of counts, as a row just shows whether the task has resources.
    QSet<qint64> withResources;
    // Read for the tasks of more than one list: a row takes a count or checklist items by its id
    // only where its own list holds the task that asked for them (done copies share the id of
    // their series).
    bool sharedByLists = false;
};

ListItemsHelperMixin::ListItemsHelperMixin(ListRowDependencies rows)
    : m_rows(std::move(rows))
{ }

ListItemsHelperMixin::~ListItemsHelperMixin() = default;

std::shared_ptr<TaskRepository> ListItemsHelperMixin::taskRepo()
{
    return m_rows.tasks;
}

std::shared_ptr<ProjectRepository> ListItemsHelperMixin::projectRepo()
{
    return m_rows.projects;
}

std::shared_ptr<ContextRepository> ListItemsHelperMixin::contextRepo()
{
    return m_rows.contexts;
}

std::shared_ptr<FolderRepository> ListItemsHelperMixin::folderRepo()
{
    return m_rows.folders;
}

std::shared_ptr<EventRepository> ListItemsHelperMixin::eventRepo()
{
    return m_rows.events;
}

std::shared_ptr<ResourceRepository> ListItemsHelperMixin::resourceRepo()
{
    return m_rows.resources;
}

std::shared_ptr<AppSettings> ListItemsHelperMixin::appSettings()
{
    return m_rows.settings;
}

std::shared_ptr<const DeviceSettings> ListItemsHelperMixin::deviceSettings() const
{
    return m_rows.deviceSettings;
}

// Makes the active and the done rows of one list together. Both lists share a single round of
// reads, and the result says whether the side data covers every shown row or just the head of the
// list.
QCoro::Task<ListItemsResult> ListItemsHelperMixin::prepareTaskListItems(QList<QVTask> tasks,
                                                                        PrepareTaskListItemsOptions options)
{
    // Both are filled by prepareTaskList through pointers. They live in this coroutine's frame, so
    // they remain valid while it is awaited.
    QSet<QString> skipKeys;
    QHash<QString, QList<QVEvent>> seriesEvents;
    // The done copies of the occurrences fill only the done rows.
    ObjectsResult<QVTask> prepared = co_await prepareTaskList(
        std::move(tasks),
        { .fetchRepetitionEvents = options.fetchRepetitionEvents && options.prepareCompletedTasks,
          .seriesEvents = &seriesEvents,
          .skipEventSet = &skipKeys,
          .sorting = options.sorting,
          .useDefaultSorting = options.useDefaultSorting });
    bool whole = true;
    if (options.wholeRows) {
        // Pointers, so that complete works on the prepared lists themselves. The done tasks take
        // part only if their rows are wanted.
        QList<QList<QVTask> *> shownLists { &prepared.active };
        if (options.prepareCompletedTasks)
            shownLists.append(&prepared.completed);
        whole = co_await task_heads::complete(taskRepo(), std::move(shownLists), *options.wholeRows);
        // Whole tasks past the head (series) still wait for their extra data.
        const qsizetype shownRows =
            prepared.active.size() + (options.prepareCompletedTasks ? prepared.completed.size() : 0);
        // With a head of 50, 120 active and 30 shown done tasks there are 150 rows, so the result
        // is not whole. With 40 rows the answer of complete stands.
        whole = whole && shownRows <= *options.wholeRows;
    }
    // The strips of the rows look up the events the preparation read.
    const auto events = std::make_shared<const QHash<QString, QList<QVEvent>>>(std::move(seriesEvents));
    // These options also steer the shared read for both lists. That works because the flags the
    // read looks at are the same in both sets and the events are already supplied.
    TaskListItemsOptions activeOptions { .hideParent = options.hideParent,
                                         .includeChecklists = options.includeChecklists,
                                         .includeContextsInfo = true,
                                         .includeParentInfo = options.includeParentInfo,
                                         .lazyRows = options.lazyRows,
                                         .seriesEvents = events };
    // Done rows differ in two ways: they show the completion of recurring tasks, and they can be
    // marked as skipped through a key made from the task uuid and the completion date.
    TaskListItemsOptions completedOptions {
        .includeChecklists = options.includeChecklists,
        .includeContextsInfo = true,
        .includeParentInfo = options.includeParentInfo,
        .lazyRows = options.lazyRows,
        .seriesEvents = events,
        .showCompletionForRecurring = true,
        .skipGetter =
            [skipKeys](const QVTask &task) {
                // Skipped events are kept for series only; a one-off task needs no key.
                return task.repetition && task.completionDate && !skipKeys.isEmpty() &&
                    skipKeys.contains(ListItemsHelper::skipKey(task.uuid, *task.completionDate));
            },
    };
    // Rows are still made for all tasks. The limit applies to the side data: with a head of 50,
    // rows past the 50th are built without counts, reminders or breadcrumbs read on their behalf.
    if (!whole)
        activeOptions.extrasOfFirst = options.wholeRows;
    // Both lists' extra data in one read per kind.
    QList<QList<QVTask>> shown = { prepared.active };
    if (options.prepareCompletedTasks)
        shown.append(prepared.completed);
    ListItemsResult result;
    // Done tasks that are not wanted do not count as something to show, so a list with nothing but
    // those ends here before any setting is read.
    if (prepared.active.isEmpty() && (!options.prepareCompletedTasks || prepared.completed.isEmpty()))
        co_return result;
    const std::shared_ptr<TaskRowReads> reads = co_await readTaskRows(std::move(shown), activeOptions);
    // With one list the ids cannot be confused and the extra sets of the row builder are spared.
    // This has to be set before the reads are handed to the rows.
    reads->sharedByLists =
        options.prepareCompletedTasks && !prepared.active.isEmpty() && !prepared.completed.isEmpty();
    // Tens of thousands of rows take long: they are made off the UI thread, which only keeps
    // `this` alive meanwhile (see the class comment). The tasks go with them, to be freed there too.
    const qsizetype count = prepared.active.size() + prepared.completed.size();
    // The options are captured by reference, which holds because this frame waits for the work to
    // end. The lists are captured by move so that the row builder can take the tasks out of them.
    co_return co_await runOffThreadWhenLong(
        count,
        [this, prepared = std::move(prepared), &activeOptions, &completedOptions, reads, whole,
         withCompleted = options.prepareCompletedTasks]() mutable {
            ListItemsResult made;
            made.whole = whole;
            if (!prepared.active.isEmpty())
                made.activeItems = buildTaskRows(std::move(prepared.active), activeOptions, *reads);
            if (withCompleted && !prepared.completed.isEmpty())
                made.completedItems = buildTaskRows(std::move(prepared.completed), completedOptions, *reads);
            return made;
        });
}

// The short path for a single list that is already in its final order. There is no hop to the pool
// for the building step, so the resuming thread is busy until the rows are done.
QCoro::Task<QList<ListItemRef>> ListItemsHelperMixin::mapToTaskListItems(QList<QVTask> tasks,
                                                                         TaskListItemsOptions options)
{
    if (tasks.isEmpty())
        co_return QList<ListItemRef>();
    const std::shared_ptr<const TaskRowReads> reads = co_await readTaskRows({ tasks }, options);
    co_return buildTaskRows(std::move(tasks), options, *reads);
}

QCoro::Task<QList<QList<ListItemRef>>>
ListItemsHelperMixin::mapToTaskListItemLists(QList<QList<QVTask>> lists, TaskListItemsOptions options,
                                             QList<SkipGetter> skipGetters)
{
    // One result per input list at the same index. Empty lists keep an empty result, so callers
    // can match the two by position.
    QList<QList<ListItemRef>> rows(lists.size());
    if (std::all_of(lists.cbegin(), lists.cend(), [](const QList<QVTask> &list) { return list.isEmpty(); }))
        co_return rows;
    // A task skipped in its own list needs no events, unless another list shows it unskipped.
    QSet<QString> skipped;
    for (qsizetype i = 0; i < lists.size(); ++i) {
        // value returns an empty getter when there are fewer getters than lists, and a list
        // without a getter skips nothing.
        if (const SkipGetter &skipGetter = skipGetters.value(i)) {
            for (const QVTask &task : std::as_const(lists[i])) {
                if (skipGetter(task))
                    skipped.insert(task.uuid);
            }
        }
    }
    // Second pass over the lists: a task skipped in list 0 but shown unskipped in list 2 is
    // removed again, so its events are read. A task skipped wherever it appears stays in the set.
    if (!skipped.isEmpty()) {
        for (qsizetype i = 0; i < lists.size(); ++i) {
            const SkipGetter skipGetter = skipGetters.value(i);
            for (const QVTask &task : std::as_const(lists[i])) {
                if (skipped.contains(task.uuid) && !(skipGetter && skipGetter(task)))
                    skipped.remove(task.uuid);
            }
        }
    }
    // The read gets the merged answer by uuid, while the rows further down are built with the
    // getter of their own list. The caller's own getter is cleared first, so it cannot leak into
    // the read.
    TaskListItemsOptions readOptions = options;
    readOptions.skipGetter = nullptr;
    if (!skipped.isEmpty())
        readOptions.skipGetter = [skipped](const QVTask &task) { return skipped.contains(task.uuid); };
    const std::shared_ptr<const TaskRowReads> reads = co_await readTaskRows(lists, readOptions);
    // As in the shared list path: many rows are made off the UI thread, which only keeps `this`
    // alive meanwhile.
    co_return co_await runOffThread([this, rows = std::move(rows), lists = std::move(lists),
                                     options = std::move(options), skipGetters = std::move(skipGetters),
                                     reads]() mutable {
        for (qsizetype i = 0; i < lists.size(); ++i) {
            if (lists[i].isEmpty())
                continue;
            // The same options object is reused for the lists one after another, so the getter has
            // to be set anew each time, also to an empty one.
            options.skipGetter = skipGetters.value(i);
            rows[i] = buildTaskRows(std::move(lists[i]), options, *reads);
        }
        // The rows are a capture of this function and not a local, so without the explicit move
        // the return would copy the outer list.
        return std::move(rows);
    });
}

// Reads the side data of all given lists at once. It gathers the keys in one pass, starts the
// queries, and then awaits them. The result is keyed by uuid or internal id and knows nothing of
// the rows' order.
QCoro::Task<std::shared_ptr<TaskRowReads>> ListItemsHelperMixin::readTaskRows(QList<QList<QVTask>> lists,
                                                                              TaskListItemsOptions options)
{
    auto reads = std::make_shared<TaskRowReads>();
    const std::shared_ptr<AppSettings> settings = appSettings();
    reads->showCompleted = co_await settings->value(AppSettingKeys::showCompletedTasks);
    reads->showStartTimes = co_await settings->value(AppSettingKeys::showTaskStartTimes);
    reads->showEndTimes = co_await settings->value(AppSettingKeys::showTaskEndTimes);

    // What the reads ask for, gathered in one pass over the rows, off the UI thread: a list can
    // hold tens of thousands of them.
    struct Keys
    {
        QStringList parents;
        QStringList contexts;
        // Ids are added task by task without removing repeats, so a series and its done copies can
        // name the same id several times.
        QList<qint64> ids;
        ChecklistCountRequests counts;
        QStringList recurring;
        QList<QDateTime> shownDays;
        QList<EventSpan> spans;
    };
    // Events supplied by the caller replace the read completely, and the days or spans need not be
    // worked out then.
    const bool readEvents = !options.seriesEvents;
    qsizetype count = 0;
    for (const QList<QVTask> &list : std::as_const(lists))
        count += list.size();
    // The lists are captured by a cheap shared copy, as the checklist read below still needs them
    // after this step.
    Keys keys = co_await runOffThreadWhenLong(count, [lists, options, readEvents]() mutable {
        Keys found;
        DistinctRowUuids parents;
        DistinctRowUuids contexts;
        QSet<QDateTime> shownDays;
        auto gather = [&](const QVTask &task) {
            if (options.includeParentInfo && task.parentUuid)
                parents.insert(*task.parentUuid);
            if (options.includeContextsInfo) {
                for (const QString &context : task.contextUuids)
                    contexts.insert(context);
            }
            if (task.internalId)
                found.ids.append(*task.internalId);
            // Called for every gathered task, also those without an id or with a done copy; the
            // request object sorts these out itself.
            found.counts.add(task);
            // The recurrence strip of a row looks at the events of the days it shows. Light rows
            // find their days when shown: they get the events of a span that holds those days
            // (found without walking the rule), or every event of their series from the caller.
            // Full rows read the events of the days they show and no others.
            if (!readEvents || !task.repetition || task.state != QVObjectState::active ||
                (options.skipGetter && options.skipGetter(task)) || !task.startDate || !task.endDate)
                return;
            if (options.lazyRows) {
                // No span means nothing to look up, and the row is then built without events of
                // its own.
                if (const auto span = GetTaskRepetitionInfoUseCase::shownSpan(task))
                    found.spans.append({ task.uuid, span->first, span->second });
                return;
            }
            // Walks the rule for this one task. The days of all series go into one merged set, and
            // that set is sent to the query together with the list of series.
            const QList<QDateTime> days = GetTaskRepetitionInfoUseCase::shownDays(task);
            if (days.isEmpty())
                return;
            found.recurring.append(task.uuid);
            shownDays.unite(QSet<QDateTime>(days.cbegin(), days.cend()));
        };
        for (qsizetype i = 0; i < lists.size(); ++i) {
            // Named and const: a loop over the returned list itself would copy every task.
            const QList<QVTask> part = firstOf(lists, i, options.extrasOfFirst);
            for (const QVTask &task : part)
                gather(task);
        }
        // The results are taken while the lists are still held, because the two collectors refer
        // to string data that the tasks own.
        found.parents = parents.values();
        found.contexts = contexts.values();
        found.shownDays = shownDays.values();
        // Let go of the tasks here, not when the pool frees this function, which can be after the
        // rows are being made: a list still shared then is copied whole by the row builder.
        lists = {};
        return found;
    });
    // Every read starts here and they are awaited after: the SQL thread runs them back to back
    // instead of waiting for this thread between two of them.
    std::optional<QCoro::Task<QHash<QString, QStringList>>> parentBreadcrumbs;
    std::optional<QCoro::Task<QHash<QString, qint64>>> iconIds;
    // Breadcrumbs and icons start under the same condition, which is why one test is enough when
    // they are awaited.
    if (!keys.parents.isEmpty()) {
        parentBreadcrumbs.emplace(taskRepo()->getParentTitleBreadcrumbList(keys.parents));
        iconIds.emplace(projectRepo()->getProjectIconIdMap(keys.parents));
    }
    std::optional<QCoro::Task<QHash<QString, QStringList>>> contextBreadcrumbs;
    if (!keys.contexts.isEmpty())
        contextBreadcrumbs.emplace(contextRepo()->getParentTitleBreadcrumbList(keys.contexts));
    std::optional<QCoro::Task<QList<QVEvent>>> events;
    // Exactly one of the two key lists is filled, depending on lazyRows, so the choice of query
    // here must follow the choice made while gathering.
    if (!options.seriesEvents && (!keys.recurring.isEmpty() || !keys.spans.isEmpty())) {
        events.emplace(options.lazyRows ? eventRepo()->getEventsInSpans(std::move(keys.spans))
                                        : eventRepo()->getEventsOnDays(keys.recurring, keys.shownDays));
    }
    QCoro::Task<QHash<qint64, qint64>> checklistCounts =
        checklistItemCountMap(m_rows.checklists, std::move(keys.counts));
    QCoro::Task<QHash<qint64, QList<QVReminder>>> reminders =
        readReminders(m_rows.reminders, keys.ids, QVObjectType::task);
    // Checklist items are only read for those who draw them; list rows show their count.
    std::optional<QCoro::Task<QHash<qint64, QList<Checklist>>>> checklists;
    if (options.includeChecklists) {
        QList<QVTask> tasks;
        // Limited to the same head as the gathered keys, so the items cover the same tasks as the
        // counts.
        for (qsizetype i = 0; i < lists.size(); ++i)
            tasks.append(firstOf(lists, i, options.extrasOfFirst));
        checklists.emplace(checklistsMap(m_rows, std::move(tasks), options.dayDate));
    }
    // Nothing below reads the tasks: the lists are the caller's alone again.
    lists = {};
    QCoro::Task<QSet<qint64>> withResources = resourceRepo()->getTaskIdsWithResources(keys.ids);

    if (parentBreadcrumbs) {
        reads->parentBreadcrumbs = co_await std::move(*parentBreadcrumbs);
        reads->iconIds = co_await std::move(*iconIds);
    }
    if (contextBreadcrumbs)
        reads->contextBreadcrumbs = co_await std::move(*contextBreadcrumbs);
    // The events given by the caller are used as they are, shared and not copied.
    reads->eventsByTask = options.seriesEvents;
    if (!reads->eventsByTask) {
        QHash<QString, QList<QVEvent>> byTask;
        if (events) {
            // Appending keeps the events of a series in the order in which the query returned
            // them.
            for (const QVEvent &event : co_await std::move(*events))
                byTask[event.objectUuid].append(event);
        }
        reads->eventsByTask = std::make_shared<const QHash<QString, QList<QVEvent>>>(std::move(byTask));
    }
    reads->checklistCounts = co_await std::move(checklistCounts);
    reads->reminders = co_await std::move(reminders);
    if (checklists)
        reads->checklists = co_await std::move(*checklists);
    reads->withResources = co_await std::move(withResources);
    co_return reads;
}

// Makes rows from tasks and finished reads, and takes the tasks apart while doing so. It does not
// suspend and asks no repository, which lets it run on a pool thread. The result can be shorter
// than the input, since done tasks may be hidden.
QList<ListItemRef> ListItemsHelperMixin::buildTaskRows(QList<QVTask> tasks,
                                                       const TaskListItemsOptions &options,
                                                       const TaskRowReads &reads) const
{
    auto isSkipped = [&options](const QVTask &task) {
        return options.skipGetter && options.skipGetter(task);
    };
    // Worked out before any row is made, because the loop below moves the tasks out of the list.
    const QHash<qint64, bool> reminders = activeReminders(tasks, reads.reminders);
    // The ids of this list whose tasks asked for a checklist count and for checklist items.
    QSet<qint64> countedIds;
    QSet<qint64> itemIds;
    // The done copy of a series has the same id as its open occurrence. If the open one has 3
    // items, the lookup by id would show 3 on the done row as well; the sets keep each list to the
    // ids that it asked for itself.
    if (reads.sharedByLists) {
        countedIds.reserve(tasks.size());
        itemIds.reserve(tasks.size());
        for (const QVTask &task : tasks) {
            if (!task.internalId)
                continue;
            // The same condition as in ChecklistCountRequests::add.
            if (!task.repetition || task.state != QVObjectState::completed)
                countedIds.insert(*task.internalId);
            if (task.state == QVObjectState::active)
                itemIds.insert(*task.internalId);
        }
    }

    // One reading of the clock for every text and test of the rows.
    TaskRowsContext context;
    context.clock = ListClock::read();
    context.deviceSettings = deviceSettings();
    context.strip = repetitionStrip;
    context.showTaskStartTime = reads.showStartTimes;
    context.showTaskEndTime = reads.showEndTimes;
    context.includeContextsInfo = options.includeContextsInfo;
    context.showCompletionForRecurring = options.showCompletionForRecurring;
    context.contextBreadcrumbs = reads.contextBreadcrumbs;
    context.eventsByTask = reads.eventsByTask;

    // The rows of the tasks [first, end), in their order.
    QVTask *const taken = tasks.data();
    auto buildPart = [&](qsizetype first, qsizetype end) {
        // The rows of a part share a context of the part's own: rows made on several threads
        // would otherwise all count their references on one.
        const auto shared = std::make_shared<const TaskRowsContext>(context);
        // The parent chip of every parent once; rows share its texts. Rows of one parent mostly
        // follow each other: the last chip is tried before the parent's uuid is hashed.
        QHash<QString, std::optional<LinkedObjectInfo>> parentChips;
        std::optional<QString> lastParent;
        const std::optional<LinkedObjectInfo> *lastChip = nullptr;
        // Returns a reference into the hash, which the caller copies into its row at once.
        auto parentChip = [&](const QString &parent) -> const std::optional<LinkedObjectInfo> & {
            if (lastChip && parent == *lastParent)
                return *lastChip;
            auto found = parentChips.find(parent);
            if (found == parentChips.end()) {
                // A parent without a breadcrumb is stored as an empty chip, so the miss is
                // remembered and not looked up again for its other tasks.
                std::optional<LinkedObjectInfo> chip;
                const QStringList breadcrumb = reads.parentBreadcrumbs.value(parent);
                if (!breadcrumb.isEmpty())
                    chip = LinkedObjectInfo { .objectType = QVObjectType::project,
                                              .title = breadcrumb.join(kBreadcrumbSeparator),
                                              .uuid = parent,
                                              .iconId = int(reads.iconIds.value(parent, 0)) };
                found = parentChips.insert(parent, std::move(chip));
            }
            // Valid until the next insertion, which sets it again.
            lastParent = parent;
            lastChip = &*found;
            return *found;
        };

        QList<ListItemRef> rows;
        rows.reserve(end - first);
        for (qsizetype index = first; index < end; ++index) {
            QVTask &source = taken[index];
            // Asked before the task is moved away, as the getter needs the whole task.
            const bool skipped = isSkipped(source);
            // With done tasks hidden, a skipped occurrence of a series is hidden as well. A
            // one-off task that is not completed stays, whatever the getter says.
            if (!reads.showCompleted &&
                (source.state == QVObjectState::completed || (source.repetition && skipped)))
                continue;
            // The row keeps the task for its full look: moved there, read back from there.
            auto row = std::make_shared<LazyTaskItemInfo>(std::move(source), shared);
            // From here on the task is read through the row; the source has been moved from and
            // must not be touched.
            const QVTask &task = row->task();
            // A task without an id looks up -1 in the maps and so gets their defaults: no
            // resources, no reminders and a count of 0.
            const qint64 id = task.internalId.value_or(-1);
            row->uuid = task.uuid;
            row->title = task.title;
            row->memo = task.memo;
            row->isFavorite = task.isFavorite;
            row->hasMemo = hasText(task.memo);
            row->isRecurring = task.repetition.has_value();
            row->completed = task.state == QVObjectState::completed;
            row->endDate = task.endDate;
            row->completionDate = task.completionDate;
            row->cancelled = task.objectStatus == QVObjectStatus::cancelled;
            row->archived = task.objectStatus == QVObjectStatus::archived;
            row->borderColor = borderColorOf(task.contextUuids);
            row->hasResources = reads.withResources.contains(id);
            row->hasActiveReminders = reminders.value(id, false);
            // With two lists, a row whose task did not ask for a count keeps the default of the
            // row type.
            if (!reads.sharedByLists || countedIds.contains(id))
                row->checklistItemCount = int(reads.checklistCounts.value(id, 0));
            if (options.includeChecklists && (!reads.sharedByLists || itemIds.contains(id)))
                row->checklistInfoList = reads.checklists.value(id);
            if (options.includeParentInfo && task.parentUuid)
                row->projectInfo = parentChip(*task.parentUuid);
            row->isSkipped = skipped;
            row->hideParent = options.hideParent;
            // A light row works out its texts later from the task and the context it holds, while
            // a full row is completed right here.
            if (options.lazyRows)
                rows.append(std::move(row));
            else
                rows.append(row->fullRow());
        }
        return rows;
    };

    // Light rows of a long list are made in parts on several threads (everything a row reads
    // besides its task is only read here); full rows build their texts on one.
    constexpr qsizetype kPartRows = 2048;
    constexpr qsizetype kMostParts = 4;
    const qsizetype threads = std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    // Integer division sets the threshold: 4095 light tasks give 4095 / 2048 = 1 and stay on this
    // thread, 5000 give two parts, and 100000 are held to four, or fewer if the pool has fewer
    // threads.
    const qsizetype parts =
        options.lazyRows ? std::min({ tasks.size() / kPartRows, threads, kMostParts }) : 1;
    if (parts < 2)
        return buildPart(0, tasks.size());
    struct Part
    {
        qsizetype first = 0;
        qsizetype end = 0;
        QList<ListItemRef> rows;
    };
    std::vector<Part> made(static_cast<size_t>(parts));
    for (qsizetype i = 0; i < parts; ++i) {
        // Neighbouring parts share a bound, so no task is left out or taken twice. For 10001 tasks
        // in four parts the bounds are 0, 2500, 5000, 7500 and 10001, and the last part takes the
        // remainder.
        made[size_t(i)].first = tasks.size() * i / parts;
        made[size_t(i)].end = tasks.size() * (i + 1) / parts;
    }
    // Blocks until the last part is done, so the locals that buildPart refers to outlive the work.
    // Each part moves tasks from its own range and writes to its own row list, so no lock is
    // needed.
    QtConcurrent::blockingMap(made,
                              [&buildPart](Part &part) { part.rows = buildPart(part.first, part.end); });
    QList<ListItemRef> rows;
    rows.reserve(tasks.size());
    // Joined by part number and not by finishing time, which keeps the order of the tasks.
    for (Part &part : made)
        rows.append(std::move(part.rows));
    return rows;
}

// Makes one full row for a single task. Whatever the caller already knows comes in through the
// options, and a query is made just for the pieces that are missing.
QCoro::Task<std::shared_ptr<const TaskItemInfo>>
ListItemsHelperMixin::mapToTaskListItem(QVTask task, bool includeContextsInfo, bool includeParentInfo,
                                        TaskListItemOptions options)
{
    auto row = std::make_shared<TaskItemInfo>();
    // Set before complete gets the row below.
    row->isRecurring = task.repetition.has_value();
    row->completed = task.state == QVObjectState::completed;
    row->isSkipped = options.isSkipped;
    TaskRowsContext context;
    context.clock = options.clock.value_or(ListClock::read());
    context.deviceSettings = deviceSettings();
    context.strip = repetitionStrip;
    context.showTaskStartTime = options.showTaskStartTime;
    context.showTaskEndTime = options.showTaskEndTime;
    context.showCompletionForRecurring = options.showCompletionForRecurring;
    TaskRowCompletion::complete(*row, task, context, options.events.value_or(QList<QVEvent>()));
    row->borderColor = borderColorOf(task.contextUuids);
    // A known answer saves the query. A task without an id is not looked up, and its row keeps the
    // default.
    if (options.hasResources) {
        row->hasResources = *options.hasResources;
    } else if (task.internalId) {
        const QSet<qint64> ids = co_await resourceRepo()->getTaskIdsWithResources({ *task.internalId });
        row->hasResources = !ids.isEmpty();
    }
    row->hasActiveReminders = options.hasActiveReminders.value_or(ActiveReminders::hasActiveReminders());
    if (includeParentInfo) {
        // A given chip wins over a lookup. With neither a chip nor permission to look one up, the
        // row stays without a parent.
        if (options.parentInfo)
            row->projectInfo = options.parentInfo;
        else if (options.lookUpParentInfo && task.parentUuid) {
            const QStringList breadcrumb = co_await taskRepo()->getParentTitleBreadcrumb(*task.parentUuid);
            if (!breadcrumb.isEmpty()) {
                const std::optional<QVProject> project = co_await projectRepo()->getProject(*task.parentUuid);
                row->projectInfo = LinkedObjectInfo {
                    .objectType = QVObjectType::project,
                    .title = breadcrumb.join(kBreadcrumbSeparator),
                    .uuid = project ? std::optional<QString>(project->uuid) : std::nullopt,
                    .iconId = project ? int(project->iconId) : 0,
                };
            }
        }
    }
    if (includeContextsInfo) {
        // An empty list from the caller is an answer too and stops the lookup; only a missing one
        // leads to a read.
        if (options.contextInfoList) {
            row->contextInfoList = *options.contextInfoList;
        } else if (!task.contextUuids.isEmpty()) {
            const QHash<QString, QStringList> breadcrumbs =
                co_await contextRepo()->getParentTitleBreadcrumbList(task.contextUuids);
            row->contextInfoList = contextChips(task.contextUuids, breadcrumbs);
        }
    }
    if (options.checklistsInfoList)
        row->checklistInfoList = *options.checklistsInfoList;
    row->uuid = task.uuid;
    row->title = task.title;
    row->memo = task.memo;
    row->isFavorite = task.isFavorite;
    row->hasMemo = hasText(task.memo);
    row->endDate = task.endDate;
    row->completionDate = task.completionDate;
    row->cancelled = task.objectStatus == QVObjectStatus::cancelled;
    row->archived = task.objectStatus == QVObjectStatus::archived;
    row->checklistItemCount = int(options.checklistItemCount);
    row->hideParent = options.hideParent;
    co_return row;
}

QCoro::Task<QList<ListItemRef>> ListItemsHelperMixin::mapToProjectListItems(QList<QVProject> projects,
                                                                            ProjectListItemsOptions options)
{
    QList<ListItemRef> rows;
    if (projects.isEmpty())
        co_return rows;
    const std::shared_ptr<AppSettings> settings = appSettings();
    // Read once for the list and passed on to the rows through their options.
    const bool showCompleted = co_await settings->value(AppSettingKeys::showCompletedProjects);
    const bool showStartTimes = co_await settings->value(AppSettingKeys::showTaskStartTimes);
    const bool showEndTimes = co_await settings->value(AppSettingKeys::showTaskEndTimes);
    QHash<QString, QStringList> folderBreadcrumbs;
    if (options.includeParentInfo) {
        // A set, as many projects can lie in one folder and its breadcrumb is needed once.
        QSet<QString> parents;
        for (const QVProject &project : std::as_const(projects)) {
            if (project.parentUuid)
                parents.insert(*project.parentUuid);
        }
        if (!parents.isEmpty())
            folderBreadcrumbs = co_await projectRepo()->getParentTitleBreadcrumbList(parents.values());
    }
    // Counting is limited to the head of the list if countsOfFirst is given and smaller than the
    // list. The head is cut from the input, before completed projects are filtered out.
    const QHash<qint64, qint64> taskCounts = co_await ChildCountGetter::getTaskCountMap(
        taskRepo(), eventRepo(),
        options.countsOfFirst && *options.countsOfFirst < projects.size()
            ? projects.first(*options.countsOfFirst)
            : projects,
        options.allowArchivedChildrenCount);
    const QHash<qint64, bool> reminders =
        co_await remindersMap(m_rows.reminders, projects, QVObjectType::project);
    std::shared_ptr<const QHash<QString, QStringList>> contextBreadcrumbs;
    if (options.includeContextsInfo) {
        QSet<QString> contexts;
        for (const QVProject &project : std::as_const(projects))
            contexts.unite(QSet<QString>(project.contextUuids.cbegin(), project.contextUuids.cend()));
        // Set even when no project has a context, so the pointer tells that breadcrumbs were
        // provided and an empty hash that there were none.
        contextBreadcrumbs = std::make_shared<const QHash<QString, QStringList>>(
            contexts.isEmpty() ? QHash<QString, QStringList>()
                               : co_await contextRepo()->getParentTitleBreadcrumbList(contexts.values()));
    }

    const ListClock clock = ListClock::read();
    CountTitles titles(m_childCountFormatter);
    qsizetype place = -1;
    for (const QVProject &project : std::as_const(projects)) {
        // Counts every input project, hidden ones included, to stay in step with the head that was
        // counted above. If it were raised after the filter, rows past the head would show 0 as if
        // they had been counted.
        ++place;
        if (project.state == QVObjectState::completed && !showCompleted)
            continue;
        ProjectListItemOptions itemOptions;
        itemOptions.clock = clock;
        if (options.includeParentInfo) {
            itemOptions.lookUpParentInfo = false;
            const QStringList breadcrumb =
                project.parentUuid ? folderBreadcrumbs.value(*project.parentUuid) : QStringList();
            if (!breadcrumb.isEmpty())
                itemOptions.parentInfo = LinkedObjectInfo { .objectType = QVObjectType::folder,
                                                            .title = breadcrumb.join(kBreadcrumbSeparator),
                                                            .uuid = project.parentUuid };
        }
        const qint64 id = project.internalId.value_or(-1);
        itemOptions.filterContextUuid = options.filterContextUuid;
        itemOptions.hasActiveReminders = reminders.value(id, false);
        itemOptions.showTaskEndTime = showEndTimes;
        itemOptions.showTaskStartTime = showStartTimes;
        itemOptions.contextBreadcrumbs = contextBreadcrumbs;
        // With countsOfFirst at 20, places 0 to 19 are counted. The project at place 20 gets no
        // subtitle at all, which differs from a subtitle for zero tasks; withCountsNow can fill it
        // in later.
        const bool counted = !options.countsOfFirst || place < *options.countsOfFirst;
        // The parent chip and the context breadcrumbs are given above: the row reads nothing.
        const qint64 count = counted ? taskCounts.value(id, 0) : 0;
        rows.append(projectRow(project, counted ? std::optional(titles.project(count)) : std::nullopt,
                               count > 0, options.includeContextsInfo, options.includeParentInfo,
                               itemOptions));
    }
    co_return rows;
}

// The single-row variant: projectRow builds what needs no reading, and this method then adds the
// parent and context chips that the options did not supply.
QCoro::Task<std::shared_ptr<const ProjectItemInfo>>
ListItemsHelperMixin::mapToProjectListItem(QVProject project, std::optional<qint64> taskCount,
                                           bool includeContextsInfo, bool includeParentInfo,
                                           ProjectListItemOptions options)
{
    std::shared_ptr<ProjectItemInfo> row = projectRow(
        project,
        taskCount ? std::optional(m_childCountFormatter.formatProjectCountTitle(*taskCount)) : std::nullopt,
        taskCount.value_or(0) > 0, includeContextsInfo, includeParentInfo, options);
    // Looked up only if the caller gave no chip and did not forbid it, as projectRow has already
    // placed a given one.
    if (includeParentInfo && !options.parentInfo && options.lookUpParentInfo && project.parentUuid) {
        const QStringList breadcrumb = co_await projectRepo()->getParentTitleBreadcrumb(*project.parentUuid);
        if (!breadcrumb.isEmpty())
            row->folderInfo = LinkedObjectInfo { .objectType = QVObjectType::folder,
                                                 .title = breadcrumb.join(kBreadcrumbSeparator),
                                                 .uuid = project.parentUuid };
    }
    // projectRow filters a copy of its own, so the filter has to be applied here again before the
    // contexts are looked up.
    if (options.filterContextUuid)
        project.contextUuids.removeAll(*options.filterContextUuid);
    // Given breadcrumbs were already turned into chips by projectRow, so this read would just
    // repeat them.
    if (includeContextsInfo && !project.contextUuids.isEmpty() && !options.contextBreadcrumbs) {
        const QHash<QString, QStringList> breadcrumbs =
            co_await contextRepo()->getParentTitleBreadcrumbList(project.contextUuids);
        row->contextInfoList = contextChips(project.contextUuids, breadcrumbs);
    }
    co_return row;
}

// Shared by the list and the single-row path. It reads no repository; a chip whose data is missing
// from the options is left out for the caller to add.
std::shared_ptr<ProjectItemInfo> ListItemsHelperMixin::projectRow(const QVProject &project,
                                                                  std::optional<QString> subtitle,
                                                                  bool hasChild, bool includeContextsInfo,
                                                                  bool includeParentInfo,
                                                                  const ProjectListItemOptions &options) const
{
    QStringList contexts = project.contextUuids;
    if (options.filterContextUuid)
        contexts.removeAll(*options.filterContextUuid);
    auto row = std::make_shared<ProjectItemInfo>();
    // Taken after the filter, so a list that shows one context does not colour its rows by that
    // same context.
    row->borderColor = borderColorOf(contexts);
    row->subtitle = std::move(subtitle);
    row->hasChild = hasChild;
    row->datesInfo =
        prepareDatesInfo(project.startDate, project.endDate, options.showTaskEndTime,
                         options.showTaskStartTime, project.objectStatus != QVObjectStatus::defaultStatus,
                         options.clock.value_or(ListClock::read()), *deviceSettings());
    row->hasActiveReminders = options.hasActiveReminders.value_or(ActiveReminders::hasActiveReminders());
    if (includeParentInfo && options.parentInfo)
        row->folderInfo = options.parentInfo;
    if (includeContextsInfo && !contexts.isEmpty() && options.contextBreadcrumbs)
        row->contextInfoList = contextChips(contexts, *options.contextBreadcrumbs);
    row->uuid = project.uuid;
    row->title = project.title;
    row->memo = project.memo;
    row->isFavorite = project.isFavorite;
    row->iconId = int(project.iconId);
    row->completionDate = project.completionDate;
    row->hasMemo = hasText(project.memo);
    row->completed = project.state == QVObjectState::completed;
    row->cancelled = project.objectStatus == QVObjectStatus::cancelled;
    row->archived = project.objectStatus == QVObjectStatus::archived;
    return row;
}

QCoro::Task<QList<ListItemRef>> ListItemsHelperMixin::mapToContextListItems(QList<QVContext> contexts)
{
    QList<ListItemRef> rows;
    if (contexts.isEmpty())
        co_return rows;
    const QList<qint64> ids = internalIds(contexts);
    // The three counts are started before the first is awaited: the SQL thread runs them back to back.
    QCoro::Task<QHash<qint64, qint64>> childCounts = contextRepo()->getChildCountByParents(ids);
    QCoro::Task<QHash<qint64, qint64>> projectCounts = projectRepo()->getProjectCountByContexts(ids);
    QCoro::Task<QHash<qint64, qint64>> taskCounts = taskRepo()->getTaskCountByContexts(ids);
    const QHash<qint64, qint64> children = co_await std::move(childCounts);
    const QHash<qint64, qint64> projects = co_await std::move(projectCounts);
    const QHash<qint64, qint64> tasks = co_await std::move(taskCounts);
    CountTitles titles(m_childCountFormatter);
    for (const QVContext &context : std::as_const(contexts)) {
        // A context without an id was not part of the count queries. It looks up -1, gets three
        // zeros, and so has no child mark.
        const qint64 id = context.internalId.value_or(-1);
        const qint64 childCount = children.value(id, 0);
        const qint64 projectCount = projects.value(id, 0);
        const qint64 taskCount = tasks.value(id, 0);
        // The mark for children follows the sum: 0 child contexts, 2 projects and 0 tasks give 2 >
        // 0.
        rows.append(contextRow(context, titles.context(childCount, projectCount, taskCount),
                               childCount + projectCount + taskCount > 0));
    }
    co_return rows;
}

// For callers that already have the three counts. It formats the title directly and shares
// contextRow with the list path, so both give the same row.
std::shared_ptr<const ContextItemInfo> ListItemsHelperMixin::mapToContextListItem(const QVContext &context,
                                                                                  qint64 childCount,
                                                                                  qint64 projectCount,
                                                                                  qint64 taskCount) const
{
    return contextRow(context,
                      m_childCountFormatter.formatContextCountTitle(childCount, projectCount, taskCount),
                      childCount + projectCount + taskCount > 0);
}

std::shared_ptr<ContextItemInfo> ListItemsHelperMixin::contextRow(const QVContext &context, QString subtitle,
                                                                  bool hasChild)
{
    auto row = std::make_shared<ContextItemInfo>();
    row->uuid = context.uuid;
    row->title = context.title;
    row->memo = context.memo;
    row->isFavorite = context.isFavorite;
    row->hasMemo = hasText(context.memo);
    row->subtitle = std::move(subtitle);
    row->hasChild = hasChild;
    return row;
}

QCoro::Task<QList<ListItemRef>> ListItemsHelperMixin::mapToFolderListItems(QList<QVFolder> folders,
                                                                           bool allowArchivedChildrenCount)
{
    QList<ListItemRef> rows;
    if (folders.isEmpty())
        co_return rows;
    // The statuses a child may have to be counted. Both queries get the same list, so folders and
    // projects are counted by one rule.
    QList<QVObjectStatus> statuses = { QVObjectStatus::defaultStatus };
    if (allowArchivedChildrenCount)
        statuses.append(QVObjectStatus::archived);
    const QList<qint64> ids = internalIds(folders);
    // Both counts are started before the first is awaited: the SQL thread runs them back to back.
    QCoro::Task<QHash<qint64, qint64>> childCounts = folderRepo()->getChildCountByParents(ids, statuses);
    QCoro::Task<QHash<qint64, qint64>> projectCounts = projectRepo()->getProjectCountByParents(ids, statuses);
    const QHash<qint64, qint64> children = co_await std::move(childCounts);
    const QHash<qint64, qint64> projects = co_await std::move(projectCounts);
    CountTitles titles(m_childCountFormatter);
    for (const QVFolder &folder : std::as_const(folders)) {
        const qint64 id = folder.internalId.value_or(-1);
        const qint64 folderCount = children.value(id, 0);
        const qint64 projectCount = projects.value(id, 0);
        // Child folders and projects are named separately in the subtitle but summed for the child
        // mark.
        rows.append(
            folderRow(folder, titles.folder(folderCount, projectCount), folderCount + projectCount > 0));
    }
    co_return rows;
}

// The counterpart for one folder with known counts, built through the same folderRow as the list.
std::shared_ptr<const FolderItemInfo> ListItemsHelperMixin::mapToFolderListItem(const QVFolder &folder,
                                                                                qint64 folderCount,
                                                                                qint64 projectCount) const
{
    return folderRow(folder, m_childCountFormatter.formatFolderCountTitle(folderCount, projectCount),
                     folderCount + projectCount > 0);
}

std::shared_ptr<FolderItemInfo> ListItemsHelperMixin::folderRow(const QVFolder &folder, QString subtitle,
                                                                bool hasChild)
{
    auto row = std::make_shared<FolderItemInfo>();
    row->uuid = folder.uuid;
    row->title = folder.title;
    row->memo = folder.memo;
    row->isFavorite = folder.isFavorite;
    row->hasMemo = hasText(folder.memo);
    row->subtitle = std::move(subtitle);
    row->hasChild = hasChild;
    row->cancelled = folder.objectStatus == QVObjectStatus::cancelled;
    row->archived = folder.objectStatus == QVObjectStatus::archived;
    return row;
}

// Brings the counts of existing rows up to date without rebuilding them. Rows whose uuid is not in
// ids, and rows that are neither projects nor folders, pass through untouched.
QCoro::Task<QList<ListItemRef>>
ListItemsHelperMixin::withCountsNow(QList<ListItemRef> rows, QHash<QString, qint64> ids, bool allowArchived)
{
    QList<QVProject> projects;
    QList<qint64> folders;
    for (const ListItemRef &row : std::as_const(rows)) {
        const auto id = ids.constFind(row->uuid);
        if (id == ids.constEnd())
            continue;
        if (dynamic_cast<const ProjectItemInfo *>(row.get())) {
            // The rows carry no internal id, so the count gets a project that holds nothing but
            // its uuid and the id from the hash.
            QVProject project;
            project.uuid = row->uuid;
            project.internalId = *id;
            projects.append(std::move(project));
        } else if (dynamic_cast<const FolderItemInfo *>(row.get())) {
            folders.append(*id);
        }
    }
    // Projects and folders keep separate hashes, so a project and a folder with the same internal
    // id cannot take each other's counts.
    QHash<qint64, qint64> taskCounts;
    if (!projects.isEmpty())
        taskCounts =
            co_await ChildCountGetter::getTaskCountMap(taskRepo(), eventRepo(), projects, allowArchived);
    QHash<qint64, qint64> childFolders;
    QHash<qint64, qint64> childProjects;
    if (!folders.isEmpty()) {
        QList<QVObjectStatus> statuses = { QVObjectStatus::defaultStatus };
        if (allowArchived)
            statuses.append(QVObjectStatus::archived);
        childFolders = co_await folderRepo()->getChildCountByParents(folders, statuses);
        childProjects = co_await projectRepo()->getProjectCountByParents(folders, statuses);
    }
    // Iterating without const detaches the list from the caller's, so replacing an entry does not
    // show in the list that was passed in.
    for (ListItemRef &row : rows) {
        const auto id = ids.constFind(row->uuid);
        if (id == ids.constEnd())
            continue;
        if (const auto *project = dynamic_cast<const ProjectItemInfo *>(row.get())) {
            const qint64 count = taskCounts.value(*id, 0);
            const QString subtitle = m_childCountFormatter.formatProjectCountTitle(count);
            // An unchanged row keeps its object, so pointer comparison still finds it equal. A row
            // that was never counted has no subtitle, which differs from any text, so it is
            // replaced even if the count is 0.
            if (project->subtitle == subtitle && project->hasChild == (count > 0))
                continue;
            // The row may be held elsewhere and is const, so a copy is changed and put in its
            // place; the other fields are carried over.
            auto copy = std::make_shared<ProjectItemInfo>(*project);
            copy->subtitle = subtitle;
            copy->hasChild = count > 0;
            row = std::move(copy);
        } else if (const auto *folder = dynamic_cast<const FolderItemInfo *>(row.get())) {
            const qint64 folderCount = childFolders.value(*id, 0);
            const qint64 projectCount = childProjects.value(*id, 0);
            const QString subtitle = m_childCountFormatter.formatFolderCountTitle(folderCount, projectCount);
            // Both the text and the mark are compared, as either may have changed.
            if (folder->subtitle == subtitle && folder->hasChild == (folderCount + projectCount > 0))
                continue;
            auto copy = std::make_shared<FolderItemInfo>(*folder);
            copy->subtitle = subtitle;
            copy->hasChild = folderCount + projectCount > 0;
            row = std::move(copy);
        }
    }
    co_return rows;
}

QCoro::Task<std::shared_ptr<const FileItemInfo>> ListItemsHelperMixin::mapToFileListItem(QVResource resource)
{
    co_return co_await resourceRow<FileItemInfo>(m_rows.files, std::move(resource));
}

QCoro::Task<std::shared_ptr<const AudioItemInfo>>
ListItemsHelperMixin::mapToAudioListItem(QVResource resource)
{
    co_return co_await resourceRow<AudioItemInfo>(m_rows.files, std::move(resource));
}

QCoro::Task<std::shared_ptr<const ImageItemInfo>>
ListItemsHelperMixin::mapToImageListItem(QString sectionId, QVResource resource)
{
    std::shared_ptr<ImageItemInfo> row =
        co_await resourceRow<ImageItemInfo>(m_rows.files, std::move(resource));
    // The one field that image rows add. The row is not const yet at this point and becomes so on
    // return.
    row->sectionId = std::move(sectionId);
    co_return row;
}

// Splits the tasks into active and done ones and sorts them, giving back the events and skip keys
// through the option pointers. Those pointers may be null, but if set they must stay valid until
// this task has finished.
QCoro::Task<ObjectsResult<QVTask>> ListItemsHelperMixin::prepareTaskList(QList<QVTask> tasks,
                                                                         PrepareTaskListOptions options)
{
    // The events of every recurring task in one read, in storage order per task.
    QStringList recurring;
    // One-off tasks have no series to read, so a list without recurring tasks causes no event
    // query.
    for (const QVTask &task : std::as_const(tasks)) {
        if (task.repetition)
            recurring.append(task.uuid);
    }
    // Grouped by series as read: the data source may hand on what it kept.
    QHash<QString, QList<QVEvent>> eventsByTask;
    if (!recurring.isEmpty())
        eventsByTask = co_await eventRepo()->getEventsGroupedByObject(recurring);
    // The occurrences and the sort of a large list are long pure work: done off the UI thread.
    struct Prepared
    {
        ObjectsResult<QVTask> split;
        QSet<QString> skipKeys;
    };
    // Taken before the capture below moves the tasks away.
    const qsizetype count = tasks.size();
    Prepared made = co_await runOffThreadWhenLong(
        count,
        [tasks = std::move(tasks), eventsByTask, withCopies = options.fetchRepetitionEvents,
         useDefaultSorting = options.useDefaultSorting, sorting = options.sorting]() mutable {
            // The skip keys are collected into a set that belongs to the work, so the caller's set
            // is not written from a pool thread.
            Prepared result;
            // The tasks are moved on: this list holds the only copy unless the caller kept one.
            result.split = ListItemsHelper::prepareTaskList(std::move(tasks), eventsByTask, withCopies,
                                                            &result.skipKeys, useDefaultSorting, sorting);
            return result;
        });
    // The work got its own shared copy of the hash, so it can be moved out here. What the caller's
    // hash held before is replaced.
    if (options.seriesEvents)
        *options.seriesEvents = std::move(eventsByTask);
    // Keys are added to those already in the set, unlike the events, which are overwritten.
    if (options.skipEventSet)
        options.skipEventSet->unite(made.skipKeys);
    co_return std::move(made.split);
}
