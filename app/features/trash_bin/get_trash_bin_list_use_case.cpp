/*
 * Pages through the deleted objects and turns them into rows under day headings. get() forgets the
 * pages read so far and calls loadMore(), which reads a page if another may follow and returns the
 * rows gathered until then. loadPage() fetches a page of uuids and kinds, reads the objects of
 * each kind in one call, and then walks the page in its own order, so that addRow() can open a
 * heading when the day changes. Sections, rows and page number persist between calls, so an
 * instance serves one list.
 */
#include "features/trash_bin/get_trash_bin_list_use_case.h"

#include "core/domain/reads/trash_bin_reads.h"

namespace {

template<typename T> QHash<QString, T> byUuid(const QList<T> &objects)
{
    QHash<QString, T> result;
    for (const T &object : objects)
        result.insert(object.uuid, object);
    return result;
}

} // namespace

GetTrashBinListUseCase::GetTrashBinListUseCase(std::shared_ptr<TrashBinReads> reads, DayTitle dayTitle,
                                               ListRowDependencies rows)
    : ListItemsHelperMixin(std::move(rows))
    , m_reads(std::move(reads))
    , m_dayTitle(std::move(dayTitle))
{ }

QCoro::Task<ListInfo> GetTrashBinListUseCase::get()
{
    // Without this reset a second get() would append the first page below the old rows, or read
    // nothing once m_hasMoreData is false.
    m_sections.clear();
    m_rows.clear();
    m_page = 0;
    m_hasMoreData = true;
    co_return co_await loadMore();
}

QCoro::Task<ListInfo> GetTrashBinListUseCase::loadMore()
{
    if (m_hasMoreData)
        co_await loadPage();
    co_return ListInfo { m_sections, m_rows };
}

QCoro::Task<> GetTrashBinListUseCase::loadPage()
{
    // Without a data source (a shell made without one) the bin stays empty.
    if (!m_reads) {
        m_hasMoreData = false;
        co_return;
    }
    // One more than a page tells whether another page follows.
    QList<TrashEntry> entries = co_await m_reads->getDeletedPage(m_page * pageSize, pageSize + 1);
    // With 51 deleted objects the reads start at 0, 25 and 50 and return 26, 26 and 1 entries; the
    // 26th is dropped here and comes back as the first entry of the next page.
    m_hasMoreData = entries.size() > pageSize;
    if (m_hasMoreData) {
        entries.removeLast();
        ++m_page;
    }

    QStringList folderUuids, contextUuids, projectUuids, taskUuids;
    for (const TrashEntry &entry : entries) {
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
            throw std::logic_error("A deleted object of a kind the trash does not show");
        }
    }
    QHash<QString, QVFolder> folders;
    QHash<QString, QVContext> contexts;
    QHash<QString, QVProject> projects;
    QList<QVTask> taskList;
    if (!folderUuids.isEmpty())
        folders = byUuid(co_await m_reads->getDeletedFolders(folderUuids));
    if (!contextUuids.isEmpty())
        contexts = byUuid(co_await m_reads->getDeletedContexts(contextUuids));
    if (!projectUuids.isEmpty())
        projects = byUuid(co_await m_reads->getDeletedProjects(projectUuids));
    if (!taskUuids.isEmpty())
        taskList = co_await m_reads->getDeletedTasks(taskUuids);
    const QHash<QString, QVTask> tasks = byUuid(taskList);

    // Task rows with their chips and project breadcrumbs in one batch.
    TaskListItemsOptions taskOptions;
    taskOptions.includeContextsInfo = true;
    taskOptions.includeParentInfo = true;
    QHash<QString, ListItemRef> taskRows;
    for (const ListItemRef &row : co_await mapToTaskListItems(taskList, taskOptions))
        taskRows.insert(row->uuid, row);

    for (const TrashEntry &entry : entries) {
        switch (entry.kind) {
        case QVObjectType::folder:
            // An object that the read by uuid did not return gets no row; the others keep the
            // order of the page.
            if (auto it = folders.constFind(entry.uuid); it != folders.constEnd())
                addRow(it->changedDate, mapToFolderListItem(*it, 0, 0));
            break;
        case QVObjectType::context:
            if (auto it = contexts.constFind(entry.uuid); it != contexts.constEnd())
                addRow(it->changedDate, mapToContextListItem(*it, 0, 0, 0));
            break;
        case QVObjectType::project:
            if (auto it = projects.constFind(entry.uuid); it != projects.constEnd())
                addRow(it->changedDate, co_await mapToProjectListItem(*it, 0, true, true));
            break;
        // Tasks alone reach this branch, since the first switch has thrown for other kinds.
        default:
            if (auto it = tasks.constFind(entry.uuid); it != tasks.constEnd())
                if (const ListItemRef row = taskRows.value(entry.uuid))
                    addRow(it->changedDate, row);
            break;
        }
    }
}

void GetTrashBinListUseCase::addRow(const QDateTime &changedDate, ListItemRef row)
{
    const QString title = m_dayTitle(changedDate);
    // A section stores the index of its first row: after three rows of one day, a row of another
    // day opens a section at 3. The comparison is with the last section, so the entries of a day
    // must arrive together, across pages too.
    if (m_sections.isEmpty() || m_sections.last().id != title)
        m_sections.append({ title, title, int(m_rows.size()) });
    m_rows.append(std::move(row));
}
