/*
 * Turns counts of folders, contexts, projects and tasks into one localized line. The format
 * methods work on counts already at hand; the coroutines first read the counts of one object and
 * then pass them to the same format methods, so both ways give the same wording. CountTitles sits
 * on top for building many rows and keeps each formatted line under its kind and counts.
 */
#include "features/lists/common/child_count_formatter.h"

#include "core/common/localization/localization.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/task_repository.h"
#include "features/lists/common/list_items_helper_mixin.h"
#include "features/lists/common/system_contexts.h"

#include <QtCore/QStringList>

QString ChildCountFormatter::formatProjectCountTitle(qint64 taskCount) const
{
    // A negative count is treated like zero, so it never reaches the plural lookup.
    if (taskCount < 1)
        return translate(QStringLiteral("no_tasks_title"));
    return translatePlural(QStringLiteral("task_count"), taskCount);
}

QString ChildCountFormatter::formatContextCountTitle(qint64 contextCount, qint64 projectCount,
                                                     qint64 taskCount) const
{
    // The parts keep a fixed order and zero counts leave no gap: 2 contexts, 0 projects and 5
    // tasks give the context text, a comma and the task text.
    QStringList parts;
    if (contextCount > 0)
        parts.append(translatePlural(QStringLiteral("context_count"), contextCount));
    if (projectCount > 0)
        parts.append(translatePlural(QStringLiteral("project_count"), projectCount));
    if (taskCount > 0)
        parts.append(translatePlural(QStringLiteral("task_count"), taskCount));
    if (parts.isEmpty())
        return translate(QStringLiteral("no_tasks_title"));
    return parts.join(QStringLiteral(", "));
}

QString ChildCountFormatter::formatFolderCountTitle(qint64 folderCount, qint64 projectCount) const
{
    QStringList parts;
    if (folderCount > 0)
        parts.append(translatePlural(QStringLiteral("folder_count"), folderCount));
    if (projectCount > 0)
        parts.append(translatePlural(QStringLiteral("project_count"), projectCount));
    if (parts.isEmpty())
        return translate(QStringLiteral("no_projects_title"));
    return parts.join(QStringLiteral(", "));
}

// Reads m_reads again after the first wait, so the formatter must outlive the task. The uuid is
// taken by value and lives in the coroutine. Without repositories, value() throws
// std::bad_optional_access.
QCoro::Task<QString> ChildCountFormatter::projectCountTitle(QString uuid) const
{
    const QList<QVTask> tasks = co_await m_reads.value().tasks->getTasksByParent(uuid);
    // The tasks go through the list's own row building instead of being counted directly, so the
    // number is that of the active rows. Completed rows are not needed for it and are not
    // prepared.
    ListItemsHelperMixin helper(m_reads.value().rows);
    const ListItemsResult rows = co_await helper.prepareTaskListItems(
        tasks, { .fetchRepetitionEvents = false, .prepareCompletedTasks = false });
    co_return ChildCountFormatter().formatProjectCountTitle(rows.activeItems.size());
}

QCoro::Task<QString> ChildCountFormatter::contextCountTitle(QString uuid) const
{
    qint64 children = 0;
    qint64 projects = 0;
    // The rows without a context have no child contexts or projects to look up; both counts stay 0
    // and drop out, which leaves the task count or the "no tasks" line.
    if (uuid != QStringView(SystemContexts::noContextUuid)) {
        children = co_await m_reads.value().contexts->getChildCount(uuid);
        projects = co_await m_reads.value().projects->getProjectCountByContext(uuid);
    }
    const qint64 tasks = co_await m_reads.value().tasks->getTaskCountByContext(uuid);
    co_return ChildCountFormatter().formatContextCountTitle(children, projects, tasks);
}

QCoro::Task<QString> ChildCountFormatter::folderCountTitle(QString uuid) const
{
    const qint64 folders = co_await m_reads.value().folders->getChildCount(uuid);
    const qint64 projects = co_await m_reads.value().projects->getProjectCountByParent(uuid);
    co_return ChildCountFormatter().formatFolderCountTitle(folders, projects);
}

const QString &CountTitles::project(qint64 taskCount)
{
    // The kind is part of the key because equal counts read differently per kind: 3 tasks of a
    // project give {projectLine, 3, 0, 0}, 3 sub-folders give {folderLine, 3, 0, 0}. One lookup
    // both finds the entry and inserts an empty one to fill.
    auto [title, added] = m_titles.try_emplace({ projectLine, taskCount, 0, 0 });
    if (added)
        title->second = m_formatter.formatProjectCountTitle(taskCount);
    // The reference stays good while further titles are added, since a std::map does not move its
    // entries; it ends with this CountTitles.
    return title->second;
}

const QString &CountTitles::context(qint64 contextCount, qint64 projectCount, qint64 taskCount)
{
    auto [title, added] = m_titles.try_emplace({ contextLine, contextCount, projectCount, taskCount });
    if (added)
        title->second = m_formatter.formatContextCountTitle(contextCount, projectCount, taskCount);
    return title->second;
}

const QString &CountTitles::folder(qint64 folderCount, qint64 projectCount)
{
    auto [title, added] = m_titles.try_emplace({ folderLine, folderCount, projectCount, 0 });
    if (added)
        title->second = m_formatter.formatFolderCountTitle(folderCount, projectCount);
    return title->second;
}
