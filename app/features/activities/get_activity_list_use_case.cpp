/*
 * Reads the activity log page by page and turns its entries into list rows under day headings.
 * Each get() reads one page of entries, loads the projects and tasks they name, gathers what the
 * task rows need in a few batched reads, then maps the entries in order. Sections and rows pile up
 * in members, so the result is the whole list so far and not just the new page. Once the last page
 * is read, further calls return that list without touching the database.
 */
#include "features/activities/get_activity_list_use_case.h"

#include "core/domain/reads/activity_reads.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/task_repository.h"
#include "features/lists/common/task_row_completion.h"

// The upper bound is fixed here: a `now` of 14:30 gives 23:59:59.999 of the same day. All pages
// use it, so their offsets count from the same end even if midnight passes meanwhile.
GetActivityListUseCase::GetActivityListUseCase(std::shared_ptr<ActivityReads> reads, DayTitle dayTitle,
                                               QDateTime now, ListRowDependencies rows)
    : ListItemsHelperMixin(std::move(rows))
    , m_reads(std::move(reads))
    , m_dayTitle(std::move(dayTitle))
    , m_endOfToday(QDateTime(now.date(), QTime(23, 59, 59, 999)))
{ }

QCoro::Task<ListInfo> GetActivityListUseCase::get()
{
    // Without a data source (a shell made without one) the log stays empty.
    if (!m_hasMoreData || !m_reads)
        co_return ListInfo { m_sections, m_rows };
    // One more than a page tells whether another page follows.
    QList<ActivityEntry> entries =
        co_await m_reads->getActivityPage(m_endOfToday, m_page * pageSize, pageSize + 1);
    // With a page size of 25, 26 entries mean more follow: the extra one is dropped and comes
    // first on the next page, at offset 25. Exactly 25 or fewer end the log, and m_page stays put.
    m_hasMoreData = entries.size() > pageSize;
    if (m_hasMoreData) {
        entries.removeLast();
        ++m_page;
    }

    // Entries carry only a kind and a uuid, so the objects are fetched in one read per kind. The
    // hashes are keyed by uuid, which lets several entries for one recurring task share a single
    // record.
    QStringList projectUuids, taskUuids;
    for (const ActivityEntry &entry : entries)
        (entry.kind == QVObjectType::project ? projectUuids : taskUuids).append(entry.uuid);
    QHash<QString, QVProject> projects;
    QHash<QString, QVTask> tasks;
    if (!projectUuids.isEmpty())
        for (QVProject &project : co_await m_reads->getProjects(projectUuids))
            projects.insert(project.uuid, std::move(project));
    if (!taskUuids.isEmpty())
        for (QVTask &task : co_await m_reads->getTasks(taskUuids))
            tasks.insert(task.uuid, std::move(task));

    // What each task row would read for itself is read once for the page: attachments, project
    // chips and context chips.
    QList<qint64> taskIds;
    // Sets, because many tasks can share a parent or a context and each needs looking up once.
    QSet<QString> parents, contexts;
    for (const QVTask &task : std::as_const(tasks)) {
        if (task.internalId)
            taskIds.append(*task.internalId);
        if (task.parentUuid)
            parents.insert(*task.parentUuid);
        for (const QString &context : task.contextUuids)
            contexts.insert(context);
    }
    QSet<qint64> withResources;
    if (!taskIds.isEmpty())
        withResources = co_await resourceRepo()->getTaskIdsWithResources(taskIds);
    QHash<QString, QStringList> parentBreadcrumbs;
    QHash<QString, qint64> iconIds;
    if (!parents.isEmpty()) {
        parentBreadcrumbs = co_await taskRepo()->getParentTitleBreadcrumbList(parents.values());
        iconIds = co_await projectRepo()->getProjectIconIdMap(parents.values());
    }
    QHash<QString, QStringList> contextBreadcrumbs;
    if (!contexts.isEmpty())
        contextBreadcrumbs = co_await contextRepo()->getParentTitleBreadcrumbList(contexts.values());
    // Read once, so all task rows of this page are built against the same moment.
    const ListClock clock = ListClock::read();

    for (const ActivityEntry &entry : entries) {
        ListItemRef row;
        if (entry.kind == QVObjectType::project) {
            auto it = projects.constFind(entry.uuid);
            // An entry whose object was not found gives no row. A page can therefore add fewer
            // than 25 rows, which is why the offset counts entries and not m_rows.
            if (it == projects.constEnd())
                continue;
            row = co_await mapToProjectListItem(*it, 0, true, true);
        } else {
            auto it = tasks.constFind(entry.uuid);
            if (it == tasks.constEnd())
                continue;
            // The entry stands for one completion: a done copy on that date.
            QVTask done = *it;
            done.state = QVObjectState::completed;
            done.completionDate = entry.completionDate;
            TaskListItemOptions options;
            options.clock = clock;
            options.hasResources = done.internalId && withResources.contains(*done.internalId);
            // The parent's title and icon were read above for the whole page; looking them up
            // again would cost a read per row.
            options.lookUpParentInfo = false;
            if (done.parentUuid) {
                const QStringList breadcrumb = parentBreadcrumbs.value(*done.parentUuid);
                if (!breadcrumb.isEmpty()) {
                    const auto icon = iconIds.constFind(*done.parentUuid);
                    // A parent missing from the icon map still shows its title, but with no uuid
                    // and icon 0.
                    options.parentInfo = LinkedObjectInfo {
                        .objectType = QVObjectType::project,
                        .title = breadcrumb.join(TaskRowCompletion::breadcrumbSeparator()),
                        .uuid = icon != iconIds.constEnd() ? std::optional<QString>(*done.parentUuid)
                                                           : std::nullopt,
                        .iconId = icon != iconIds.constEnd() ? int(*icon) : 0,
                    };
                }
            }
            if (!done.contextUuids.isEmpty())
                options.contextInfoList =
                    TaskRowCompletion::contextChips(done.contextUuids, contextBreadcrumbs);
            options.isSkipped = entry.isSkipped;
            options.showCompletionForRecurring = true;
            row = co_await mapToTaskListItem(std::move(done), true, true, options);
        }
        const QString title = m_dayTitle(entry.completionDate);
        // Only the last section is compared, so entries must arrive grouped by day; a day that
        // continues on the next page joins its existing heading. The start index is taken before
        // the row is appended: after three rows of one day, the next day's section starts at 3.
        if (m_sections.isEmpty() || m_sections.last().id != title)
            m_sections.append({ title, title, int(m_rows.size()) });
        m_rows.append(std::move(row));
    }
    co_return ListInfo { m_sections, m_rows };
}
