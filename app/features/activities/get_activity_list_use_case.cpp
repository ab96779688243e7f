#include "features/activities/get_activity_list_use_case.h"

#include "features/activities/activity_reads.h"

GetActivityListUseCase::GetActivityListUseCase(std::shared_ptr<ActivityReads> reads, DayTitle dayTitle,
                                               QDateTime now)
    : m_reads(std::move(reads))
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
    m_hasMoreData = entries.size() > pageSize;
    if (m_hasMoreData) {
        entries.removeLast();
        ++m_page;
    }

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

    for (const ActivityEntry &entry : entries) {
        ListItemRef row;
        if (entry.kind == QVObjectType::project) {
            auto it = projects.constFind(entry.uuid);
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
            options.isSkipped = entry.isSkipped;
            options.showCompletionForRecurring = true;
            row = co_await mapToTaskListItem(std::move(done), true, true, options);
        }
        const QString title = m_dayTitle(entry.completionDate);
        if (m_sections.isEmpty() || m_sections.last().id != title)
            m_sections.append({ title, title, int(m_rows.size()) });
        m_rows.append(std::move(row));
    }
    co_return ListInfo { m_sections, m_rows };
}
