#include "features/search/get_search_list_use_case.h"

#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/util/repetition_helper.h"
#include "features/lists/common/list_items_helper.h"
#include "features/search/search_reads.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <algorithm>

namespace {

const QList<QVObjectStatus> searchedStatuses = { QVObjectStatus::defaultStatus, QVObjectStatus::cancelled };

// Default-status objects first, then the cancelled ones, each in the order given; others dropped.
template<typename T> QList<T> byStatusGroup(const QList<T> &objects)
{
    QList<T> result;
    result.reserve(objects.size());
    for (const T &object : objects)
        if (object.objectStatus == QVObjectStatus::defaultStatus)
            result.append(object);
    for (const T &object : objects)
        if (object.objectStatus == QVObjectStatus::cancelled)
            result.append(object);
    return result;
}

template<typename T> void appendEntries(SearchIndex &index, const QList<T> &objects, QVObjectType kind)
{
    for (const T &object : objects)
        index.append(
            { kind, object.uuid, object.title.toLower(), object.memo ? object.memo->toLower() : QString() });
}

template<typename T> QHash<QString, T> byUuid(const QList<T> &objects)
{
    QHash<QString, T> result;
    result.reserve(objects.size());
    for (const T &object : objects)
        result.insert(object.uuid, object);
    return result;
}

QList<int> matchAll(std::shared_ptr<const SearchIndex> index, QList<int> source, QString lowerText)
{
    QList<int> hits;
    for (const int i : source)
        if ((*index)[i].matches(lowerText))
            hits.append(i);
    return hits;
}

QList<int> matchRange(std::shared_ptr<const SearchIndex> index, int begin, int end, QString lowerText)
{
    QList<int> hits;
    for (int i = begin; i < end; ++i)
        if (lowerText.isEmpty() || (*index)[i].matches(lowerText))
            hits.append(i);
    return hits;
}

template<typename T> QList<T> inOrder(const QStringList &uuids, const QHash<QString, T> &objects)
{
    QList<T> result;
    for (const QString &uuid : uuids)
        if (auto it = objects.constFind(uuid); it != objects.constEnd())
            result.append(*it);
    return result;
}

// The open tasks as the lists show them, in the default order, and the cancelled ones, each with
// its index entry. A recurring task moves to its first open occurrence and a series whose
// occurrences are all done is left out. A series without both anchor dates has no occurrence to
// move to and is left out too, as the daily plan does.
struct PreparedTasks
{
    SearchIndex openEntries;
    SearchIndex cancelledEntries;
    // The open occurrences of recurring tasks by uuid: their dates exist only here. One-off tasks
    // are read whole for their page.
    QHash<QString, QVTask> occurrences;
};

PreparedTasks prepareTasks(QList<SearchTaskRow> oneOff, QList<QVTask> recurring, const QList<QVEvent> &events)
{
    QHash<QString, QList<QVEvent>> eventsByTask;
    for (const QVEvent &event : events)
        eventsByTask[event.objectUuid].append(event);
    std::sort(recurring.begin(), recurring.end(), [](const QVTask &a, const QVTask &b) {
        return a.internalId.value_or(0) < b.internalId.value_or(0);
    });
    QList<QVTask> occurrences;
    for (const QVTask &task : std::as_const(recurring)) {
        if (!task.startDate || !task.endDate)
            continue;
        try {
            ListItemsHelper::appendPreparedTask(task, eventsByTask.value(task.uuid), false, nullptr,
                                                occurrences);
        } catch (const RecurrenceLimitException &) {
            // Every occurrence within reach is done: nothing open to find.
        }
    }
    recurring = {};

    // Every candidate in the order of the stored rows, which the sort keeps among equals. A one-off
    // task carries only what the order compares.
    const qsizetype count = oneOff.size() + occurrences.size();
    std::vector<QVTask> tasks;
    std::vector<SearchIndexEntry> entries;
    std::vector<char> cancelled;
    std::vector<char> isOccurrence;
    tasks.reserve(size_t(count));
    entries.reserve(size_t(count));
    cancelled.reserve(size_t(count));
    isOccurrence.reserve(size_t(count));
    auto addOccurrence = [&](QVTask &task) {
        if (task.state == QVObjectState::completed)
            return;
        entries.push_back({ QVObjectType::task, task.uuid, task.title.toLower(),
                            task.memo ? task.memo->toLower() : QString() });
        cancelled.push_back(task.objectStatus == QVObjectStatus::cancelled);
        isOccurrence.push_back(true);
        tasks.push_back(std::move(task));
    };
    qsizetype next = 0;
    for (SearchTaskRow &row : oneOff) {
        while (next < occurrences.size() && occurrences[next].internalId.value_or(0) < row.internalId)
            addOccurrence(occurrences[next++]);
        QVTask &task = tasks.emplace_back();
        task.uuid = row.entry.uuid;
        task.title = std::move(row.title);
        task.startDate = std::move(row.startDate);
        task.endDate = std::move(row.endDate);
        task.creationDate = std::move(row.creationDate);
        entries.push_back(std::move(row.entry));
        cancelled.push_back(row.cancelled);
        isOccurrence.push_back(false);
    }
    while (next < occurrences.size())
        addOccurrence(occurrences[next++]);
    oneOff = {};
    occurrences = {};

    QList<const QVTask *> open;
    open.reserve(qsizetype(tasks.size()));
    for (size_t i = 0; i < tasks.size(); ++i)
        if (!cancelled[i])
            open.append(&tasks[i]);
    ListSorter::sort(open);

    PreparedTasks result;
    result.openEntries.reserve(open.size());
    for (const QVTask *task : std::as_const(open))
        result.openEntries.append(std::move(entries[size_t(task - tasks.data())]));
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (cancelled[i])
            result.cancelledEntries.append(std::move(entries[i]));
        if (isOccurrence[i]) {
            const QString uuid = tasks[i].uuid;
            result.occurrences.insert(uuid, std::move(tasks[i]));
        }
    }
    return result;
}

} // namespace

GetSearchListUseCase::GetSearchListUseCase(std::shared_ptr<SearchReads> reads)
    : m_reads(std::move(reads))
{ }

QCoro::Task<> GetSearchListUseCase::pullDatabaseData()
{
    const QList<QVFolder> folders =
        byStatusGroup(co_await folderRepo()->getAllFolders({ QVObjectState::active }, searchedStatuses));
    const QList<QVContext> contexts = co_await contextRepo()->getAllContexts();
    const QList<QVProject> projects = byStatusGroup(co_await projectRepo()->getAllProjects(
        { QVObjectState::active, QVObjectState::completed }, searchedStatuses));
    QList<SearchTaskRow> oneOff = co_await m_reads->getOpenOneOffTasks();
    QList<QVTask> recurring = co_await m_reads->getOpenRecurringTasks();
    QStringList recurringUuids;
    recurringUuids.reserve(recurring.size());
    for (const QVTask &task : std::as_const(recurring))
        recurringUuids.append(task.uuid);
    QList<QVEvent> events;
    if (!recurringUuids.isEmpty())
        events = co_await eventRepo()->getEventsByObjects(recurringUuids);
    // The occurrences and the default order of the open tasks are made on another thread while the
    // SQL thread reads the completed tasks.
    QFuture<PreparedTasks> preparing =
        QtConcurrent::run(prepareTasks, std::move(oneOff), std::move(recurring), std::move(events));
    SearchIndex completed = co_await m_reads->getCompletedOneOffTasks();
    PreparedTasks prepared = co_await preparing;

    // The new snapshot, and the release of the previous one, are built off the interface thread too.
    Snapshot previous { std::move(m_index), std::move(m_folders), std::move(m_contexts),
                        std::move(m_projects), std::move(m_occurrences) };
    m_index = std::make_shared<SearchIndex>();
    std::fill(std::begin(m_bounds), std::end(m_bounds), 0);
    allObjects.clear();
    auto built = co_await QtConcurrent::run([folders, contexts, projects, prepared = std::move(prepared),
                                             completed = std::move(completed),
                                             previous = std::move(previous)]() mutable {
        previous = {};
        SearchIndex index;
        index.reserve(folders.size() + contexts.size() + projects.size() + prepared.openEntries.size() +
                      completed.size() + prepared.cancelledEntries.size());
        std::array<int, 5> bounds {};
        appendEntries(index, folders, QVObjectType::folder);
        bounds[1] = int(index.size());
        appendEntries(index, contexts, QVObjectType::context);
        bounds[2] = int(index.size());
        appendEntries(index, projects, QVObjectType::project);
        bounds[3] = int(index.size());
        index.append(prepared.openEntries);
        index.append(completed);
        index.append(prepared.cancelledEntries);
        bounds[4] = int(index.size());
        QList<int> candidates;
        candidates.reserve(index.size());
        for (int i = 0; i < index.size(); ++i)
            candidates.append(i);
        return std::tuple { Snapshot { std::make_shared<const SearchIndex>(std::move(index)), byUuid(folders),
                                       byUuid(contexts), byUuid(projects), std::move(prepared.occurrences) },
                            bounds, std::move(candidates) };
    });
    auto &[snapshot, bounds, candidates] = built;
    m_index = std::move(snapshot.index);
    m_folders = std::move(snapshot.folders);
    m_contexts = std::move(snapshot.contexts);
    m_projects = std::move(snapshot.projects);
    m_occurrences = std::move(snapshot.occurrences);
    std::copy(bounds.begin(), bounds.end(), m_bounds);
    allObjects = std::move(candidates);
    m_isRefinement = false;
}

GetSearchListUseCase::Range GetSearchListUseCase::rangeOf(SearchFilter filter) const
{
    switch (filter) {
    case SearchFilter::all:
        return { 0, m_bounds[4] };
    case SearchFilter::folders:
        return { m_bounds[0], m_bounds[1] };
    case SearchFilter::contexts:
        return { m_bounds[1], m_bounds[2] };
    case SearchFilter::projects:
        return { m_bounds[2], m_bounds[3] };
    case SearchFilter::tasks:
        return { m_bounds[3], m_bounds[4] };
    }
    return {};
}

QCoro::Task<ListInfo> GetSearchListUseCase::getCachedData(bool loadOnlyFirstPage)
{
    const int pages = loadOnlyFirstPage ? 1 : page + 1;
    resetPage();
    m_rows.clear();

    const QString lowerText = m_text.toLower();
    const std::shared_ptr<const SearchIndex> index = m_index;
    if (!lowerText.isEmpty() && m_isRefinement) {
        allObjects = co_await QtConcurrent::run(matchAll, index, allObjects, lowerText);
    } else {
        const Range range = rangeOf(m_filter);
        allObjects = co_await QtConcurrent::run(matchRange, index, range.begin, range.end, lowerText);
    }
    for (int i = 0; i < pages; ++i)
        co_await loadMore();
    co_return result();
}

QCoro::Task<ListInfo> GetSearchListUseCase::applySearchText(QString text)
{
    if (text != m_text) {
        m_isRefinement = text.startsWith(m_text);
        m_text = std::move(text);
    }
    co_return co_await getCachedData(true);
}

QCoro::Task<ListInfo> GetSearchListUseCase::applyFilter(SearchFilter filter)
{
    m_filter = filter;
    m_isRefinement = false;
    co_return co_await getCachedData(true);
}

QCoro::Task<ListInfo> GetSearchListUseCase::loadMore()
{
    if (hasMoreData)
        co_await loadMoreData([this](int start, int end) { return loadPage(start, end); });
    co_return result();
}

QCoro::Task<> GetSearchListUseCase::loadPage(int start, int end)
{
    const std::shared_ptr<const SearchIndex> index = m_index;
    QStringList uuids;
    QStringList folderUuids, contextUuids, projectUuids, occurrenceUuids, storedUuids;
    for (int i = start; i < end; ++i) {
        const SearchIndexEntry &entry = (*index)[allObjects[i]];
        uuids.append(entry.uuid);
        switch (entry.kind) {
        case QVObjectType::folder:
            folderUuids.append(entry.uuid);
            break;
        case QVObjectType::context:
            contextUuids.append(entry.uuid);
            break;
        case QVObjectType::project:
            projectUuids.append(entry.uuid);
            break;
        case QVObjectType::task:
            (m_occurrences.contains(entry.uuid) ? occurrenceUuids : storedUuids).append(entry.uuid);
            break;
        default:
            throw UnsupportedOperationException(QStringLiteral("Search over this kind of object"));
        }
    }

    QList<QVTask> tasks = inOrder(occurrenceUuids, m_occurrences);
    if (!storedUuids.isEmpty())
        tasks.append(co_await taskRepo()->getTasksByUuids(
            storedUuids, { QVObjectState::active, QVObjectState::completed }));

    QList<ListItemRef> rows = co_await mapToFolderListItems(inOrder(folderUuids, m_folders));
    rows.append(co_await mapToContextListItems(inOrder(contextUuids, m_contexts)));
    rows.append(co_await mapToProjectListItems(inOrder(projectUuids, m_projects)));
    rows.append(co_await mapToTaskListItems(std::move(tasks)));

    QHash<QString, int> position;
    for (int i = 0; i < uuids.size(); ++i)
        position.insert(uuids[i], i);
    std::stable_sort(rows.begin(), rows.end(), [&position](const ListItemRef &a, const ListItemRef &b) {
        return position.value(a->uuid) < position.value(b->uuid);
    });

    const QString lowerText = m_text.toLower();
    for (ListItemRef &row : rows) {
        if (row->memo)
            row = row->copyWith([&] { return memoExcerpt(*row->memo, lowerText); });
        m_rows.append(row);
    }
}

std::optional<QString> GetSearchListUseCase::memoExcerpt(const QString &memo, const QString &lowerText)
{
    const qsizetype p = memo.toLower().indexOf(lowerText);
    if (p < 0)
        return std::nullopt;
    if (memo.size() <= excerptLength)
        return memo;
    const qsizetype end = std::min<qsizetype>(p + excerptLength, memo.size());
    const qsizetype start = end - p < excerptLength ? std::max<qsizetype>(0, end - excerptLength) : p;
    QString excerpt = memo.mid(start, end - start);
    if (start > 0)
        excerpt.prepend(QStringLiteral("..."));
    if (end < memo.size())
        excerpt.append(QStringLiteral("..."));
    return excerpt;
}

ListInfo GetSearchListUseCase::result() const
{
    return { {}, m_rows };
}
