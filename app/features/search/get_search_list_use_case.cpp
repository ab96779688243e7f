#include "features/search/get_search_list_use_case.h"

#include "core/domain/reads/search_reads.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/event_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/util/list_sorter.h"
#include "core/domain/util/repetition_helper.h"
#include "features/lists/common/list_items_helper.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QThread>
#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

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
        index.append({ kind, object.uuid, SearchIndexEntry::lower(object.title),
                       object.memo ? SearchIndexEntry::lower(*object.memo) : QString() });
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

// The result of `future` once it is done, moved out of it. Awaiting a future gives a copy of its
// result, and the result kept in the future is freed on this thread whenever the future's last
// watcher goes, possibly as the last owner of data that the pool has long finished with.
template<typename T> QCoro::Task<T> taken(QFuture<T> future)
{
    co_await QFuture<void>(future);
    co_return future.takeResult();
}

// Frees `data` on a thread of the pool, beside the work that follows, which does not wait for it.
template<typename T> void releaseAside(T data)
{
    const QFuture<void> released = QtConcurrent::run([data = std::move(data)]() mutable { data = T(); });
}

// The open occurrence of a recurring task: none when the series has no occurrence to move to
// (both anchor dates are needed, as in the daily plan) or every one within reach is done.
std::optional<QVTask> openOccurrence(const QVTask &task, const QList<QVEvent> &events)
{
    if (!task.startDate || !task.endDate)
        return std::nullopt;
    QList<QVTask> moved;
    try {
        ListItemsHelper::appendPreparedTask(task, events, false, nullptr, moved);
    } catch (const RecurrenceLimitException &) {
        return std::nullopt;
    }
    // Without the copies of done occurrences there is at most the open one.
    if (moved.isEmpty())
        return std::nullopt;
    return std::move(moved.front());
}

// Part of the open tasks, in the stored order, carrying only what the order compares: a recurring
// task on its first open occurrence, a series without one left out, and index entries lowered.
struct PreparedChunk
{
    QList<QVTask> tasks;
    QList<SearchIndexEntry> entries;
    QList<bool> cancelled;
    QSet<QString> recurring;
    // The open (not cancelled) tasks' sort keys, already in the lists' order; each points into
    // `tasks`, whose data is shared, never copied, from here on.
    std::vector<ListSorter::Key> openKeys;
};

using EventsByTask = QHash<QString, QList<QVEvent>>;

// The lists' default order of two open tasks.
bool before(const ListSorter::Key &a, const ListSorter::Key &b)
{
    return ListSorter::compare(a, b, std::nullopt) < 0;
}

PreparedChunk prepareChunk(std::shared_ptr<const QList<SearchTaskRow>> rows, qsizetype begin, qsizetype end,
                           std::shared_ptr<const EventsByTask> eventsByTask)
{
    PreparedChunk chunk;
    chunk.tasks.reserve(end - begin);
    chunk.entries.reserve(end - begin);
    chunk.cancelled.reserve(end - begin);
    // The series share a few rules: each text is parsed once.
    QHash<QString, std::optional<Repetition>> rules;
    for (qsizetype i = begin; i < end; ++i) {
        SearchTaskRow row = rows->at(i);
        QVTask task;
        task.uuid = row.entry.uuid;
        task.title = row.entry.title;
        task.startDate = std::move(row.startDate);
        task.endDate = std::move(row.endDate);
        task.creationDate = std::move(row.creationDate);
        if (row.repetition) {
            auto rule = rules.constFind(*row.repetition);
            if (rule == rules.constEnd())
                rule = rules.insert(*row.repetition, repetitionFromString(row.repetition));
            task.repetition = *rule;
        }
        if (task.repetition) {
            task.originalStartDate = task.startDate;
            task.originalEndDate = task.endDate;
            std::optional<QVTask> occurrence = openOccurrence(task, eventsByTask->value(task.uuid));
            if (!occurrence)
                continue;
            task = std::move(*occurrence);
            chunk.recurring.insert(task.uuid);
        }
        row.entry.title = SearchIndexEntry::lower(std::move(row.entry.title));
        row.entry.memo = SearchIndexEntry::lower(std::move(row.entry.memo));
        chunk.tasks.append(std::move(task));
        chunk.entries.append(std::move(row.entry));
        chunk.cancelled.append(row.cancelled);
    }
    ListSorter::Instants instants;
    for (qsizetype i = 0; i < chunk.tasks.size(); ++i)
        if (!chunk.cancelled.at(i))
            chunk.openKeys.push_back(ListSorter::taskKeyOf(chunk.tasks.at(i), instants));
    std::stable_sort(chunk.openKeys.begin(), chunk.openKeys.end(), before);
    return chunk;
}

// The open tasks as the lists show them, in the default order, and the cancelled ones, each with
// its index entry.
struct PreparedTasks
{
    SearchIndex openEntries;
    SearchIndex cancelledEntries;
    // The recurring tasks among them: their rows show the open occurrence.
    QSet<QString> recurring;
};

PreparedTasks orderTasks(QList<PreparedChunk> chunks)
{
    struct Place
    {
        const QVTask *first = nullptr;
        const QVTask *end = nullptr;
    };
    QList<Place> places;
    std::vector<std::vector<ListSorter::Key>> runs;
    for (PreparedChunk &chunk : chunks) {
        places.append(Place { chunk.tasks.constData(), chunk.tasks.constData() + chunk.tasks.size() });
        runs.push_back(std::move(chunk.openKeys));
    }
    // Each part is sorted already. Neighbours are merged in pairs, round after round, so a key is
    // moved once a round, not once per later part; the earlier part wins a tie, which keeps equal
    // tasks in the stored order.
    while (runs.size() > 1) {
        std::vector<std::vector<ListSorter::Key>> next;
        for (size_t r = 0; r + 1 < runs.size(); r += 2) {
            std::vector<ListSorter::Key> merged;
            merged.reserve(runs[r].size() + runs[r + 1].size());
            std::merge(runs[r].begin(), runs[r].end(), runs[r + 1].begin(), runs[r + 1].end(),
                       std::back_inserter(merged), before);
            next.push_back(std::move(merged));
        }
        if (runs.size() % 2)
            next.push_back(std::move(runs.back()));
        runs = std::move(next);
    }
    const std::vector<ListSorter::Key> open =
        runs.empty() ? std::vector<ListSorter::Key>() : std::move(runs.front());

    PreparedTasks result;
    result.openEntries.reserve(qsizetype(open.size()));
    const std::less<const QVTask *> earlier;
    for (const ListSorter::Key &key : open) {
        const auto *task = static_cast<const QVTask *>(key.object);
        for (qsizetype c = 0; c < places.size(); ++c)
            if (!earlier(task, places[c].first) && earlier(task, places[c].end)) {
                result.openEntries.append(std::move(chunks[c].entries[task - places[c].first]));
                break;
            }
    }
    for (PreparedChunk &chunk : chunks) {
        for (qsizetype i = 0; i < chunk.tasks.size(); ++i)
            if (chunk.cancelled[i])
                result.cancelledEntries.append(std::move(chunk.entries[i]));
        result.recurring.unite(chunk.recurring);
    }
    // The tasks were needed for their order only; freeing them is the longest part of this step.
    releaseAside(std::move(chunks));
    return result;
}

// The completed one-off tasks, newest completion first (undated last, later stored first among
// equals), with their texts lowered.
SearchIndex orderCompleted(const QList<SearchCompletedRow> rows)
{
    // The rows are only read: the read's future holds them too, and a write would copy them all
    // and leave the future's copy to be released on the interface thread.
    // The keys are sorted, not the rows: a row moves three strings, a key three numbers.
    struct Key
    {
        std::optional<qint64> completionDate;
        qint64 internalId;
        qsizetype row;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        keys.push_back({ rows.at(i).completionDate, rows.at(i).internalId, i });
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        if (a.completionDate != b.completionDate)
            return a.completionDate > b.completionDate;
        return a.internalId > b.internalId;
    });
    SearchIndex index;
    index.reserve(rows.size());
    for (const Key &key : keys)
        index.append(rows.at(key.row).entry);
    // Lowering the texts is most of the work: it is shared out over the pool.
    QtConcurrent::blockingMap(index, [](SearchIndexEntry &entry) {
        entry.title = SearchIndexEntry::lower(std::move(entry.title));
        entry.memo = SearchIndexEntry::lower(std::move(entry.memo));
    });
    return index;
}

} // namespace

GetSearchListUseCase::GetSearchListUseCase(std::shared_ptr<SearchReads> reads, ListRowDependencies rows)
    : ListItemsHelperMixin(std::move(rows))
    , m_reads(std::move(reads))
{ }

QCoro::Task<> GetSearchListUseCase::pullDatabaseData()
{
    const QList<QVFolder> folders =
        byStatusGroup(co_await folderRepo()->getAllFolders({ QVObjectState::active }, searchedStatuses));
    const QList<QVContext> contexts = co_await contextRepo()->getAllContexts();
    const QList<QVProject> projects = byStatusGroup(co_await projectRepo()->getAllProjects(
        { QVObjectState::active, QVObjectState::completed }, searchedStatuses));
    // The three large reads are queued on the SQL thread at once, the events right after the open
    // tasks: the open tasks' occurrences are the longest work, and it needs both; the completed
    // tasks are read and ordered while it runs.
    QCoro::Task<QList<SearchTaskRow>> openRead = m_reads->getOpenTasks();
    QCoro::Task<QList<QVEvent>> eventsRead = m_reads->getOpenSeriesEvents();
    QCoro::Task<QList<SearchCompletedRow>> completedRead = m_reads->getCompletedOneOffTasks();
    // The parts share the rows; the last part to finish releases them, off this thread.
    auto rows = std::make_shared<const QList<SearchTaskRow>>(co_await openRead);
    QList<QVEvent> events = co_await eventsRead;
    const std::shared_ptr<const EventsByTask> eventsByTask =
        co_await taken(QtConcurrent::run([events = std::move(events)] {
            auto grouped = std::make_shared<EventsByTask>();
            for (const QVEvent &event : events)
                (*grouped)[event.objectUuid].append(event);
            return std::shared_ptr<const EventsByTask>(std::move(grouped));
        }));
    // The occurrences (the costly part) are worked out in parallel.
    QList<QFuture<PreparedChunk>> preparing;
    const qsizetype chunkSize =
        std::max<qsizetype>(1000, rows->size() / std::max(1, QThread::idealThreadCount()) + 1);
    for (qsizetype start = 0; start < rows->size(); start += chunkSize)
        preparing.append(QtConcurrent::run(prepareChunk, rows, start,
                                           std::min(start + chunkSize, rows->size()), eventsByTask));
    rows.reset();
    QFuture<SearchIndex> completing = QtConcurrent::run(orderCompleted, co_await completedRead);
    QList<PreparedChunk> chunks;
    for (QFuture<PreparedChunk> &chunk : preparing)
        chunks.append(co_await taken(std::move(chunk)));
    preparing = {};
    PreparedTasks prepared = co_await taken(QtConcurrent::run(orderTasks, std::move(chunks)));
    SearchIndex completed = co_await taken(std::move(completing));

    // The previous snapshot is released, and the new one built, off the interface thread; the
    // release runs beside the build, which nobody waits on.
    releaseAside(Snapshot { std::move(m_index), std::move(m_folders), std::move(m_contexts),
                            std::move(m_projects), std::move(m_recurring) });
    m_index = std::make_shared<SearchIndex>();
    std::fill(std::begin(m_bounds), std::end(m_bounds), 0);
    allObjects.clear();
    auto built = co_await taken(QtConcurrent::run([folders, contexts, projects,
                                                   prepared = std::move(prepared),
                                                   completed = std::move(completed)]() mutable {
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
        index.append(std::move(prepared.openEntries));
        index.append(std::move(completed));
        index.append(std::move(prepared.cancelledEntries));
        bounds[4] = int(index.size());
        QList<int> candidates;
        candidates.reserve(index.size());
        for (int i = 0; i < index.size(); ++i)
            candidates.append(i);
        return std::tuple { Snapshot { std::make_shared<const SearchIndex>(std::move(index)), byUuid(folders),
                                       byUuid(contexts), byUuid(projects), std::move(prepared.recurring) },
                            bounds, std::move(candidates) };
    }));
    auto &[snapshot, bounds, candidates] = built;
    m_index = std::move(snapshot.index);
    m_folders = std::move(snapshot.folders);
    m_contexts = std::move(snapshot.contexts);
    m_projects = std::move(snapshot.projects);
    m_recurring = std::move(snapshot.recurring);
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
    QStringList folderUuids, contextUuids, projectUuids, taskUuids;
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
            taskUuids.append(entry.uuid);
            break;
        default:
            throw UnsupportedOperationException(QStringLiteral("Search over this kind of object"));
        }
    }

    QList<QVTask> tasks;
    if (!taskUuids.isEmpty())
        tasks = co_await taskRepo()->getTasksByUuids(taskUuids,
                                                     { QVObjectState::active, QVObjectState::completed });
    // A recurring task shows its open occurrence, made again from the task read now.
    QStringList series;
    for (const QVTask &task : std::as_const(tasks))
        if (task.repetition && m_recurring.contains(task.uuid))
            series.append(task.uuid);
    if (!series.isEmpty()) {
        QHash<QString, QList<QVEvent>> eventsByTask;
        for (const QVEvent &event : co_await eventRepo()->getEventsByObjects(series))
            eventsByTask[event.objectUuid].append(event);
        QList<QVTask> shown;
        shown.reserve(tasks.size());
        for (QVTask &task : tasks) {
            if (!task.repetition || !m_recurring.contains(task.uuid))
                shown.append(std::move(task));
            else if (std::optional<QVTask> occurrence = openOccurrence(task, eventsByTask.value(task.uuid)))
                shown.append(std::move(*occurrence));
        }
        tasks = std::move(shown);
    }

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
    const QString lower = memo.toLower();
    qsizetype p = lower.indexOf(lowerText);
    if (p < 0)
        return std::nullopt;
    // Some characters grow when lower-cased ("İ" becomes "i̇"): the hit's place in the lower-case
    // text is then further on than in the memo, and the memo is cut where the hit starts there.
    if (lower.size() != memo.size()) {
        qsizetype lowered = 0;
        qsizetype i = 0;
        while (i < memo.size() && lowered < p) {
            const qsizetype width =
                memo.at(i).isHighSurrogate() && i + 1 < memo.size() && memo.at(i + 1).isLowSurrogate() ? 2
                                                                                                       : 1;
            lowered += memo.mid(i, width).toLower().size();
            i += width;
        }
        p = i;
    }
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
