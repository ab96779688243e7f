#pragma once

#include "core/data/database/db_executor.h"
#include "core/data/database/task_keys.h"
#include "core/domain/model/task_list_head.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <optional>

// The head of the open tasks linked to no existing context, in the order of that list: by parent
// (the inbox, the one-step actions, then the other projects by uuid), then by the rule of
// ListSorter. The parents are taken one after the other, each with the head of its open one-off
// tasks (see task_keys::HeadRead) and its recurring tasks whole, until the one-off tasks read fill
// `rows`: no later parent can give one of the list's first rows. The tasks carry their parent's uuid
// and come by internal id, as the whole read gives them. `openOneOffCount` is the list's number of
// open one-off tasks when that is below `rows`; otherwise it is above `rows` and tells only that
// the list may go on past the head.
class NoContextHeadRead
{
public:
    // What a read keeps so that a later one can be mended by the task and link rows written since
    // (see mend) instead of walking the parents again.
    struct Walk
    {
        struct Parent
        {
            qint64 id = 0;
            QString uuid;
            task_keys::HeadRows oneOffs;
            QList<QVTask> series;
            qint64 total = 0; // its open one-off tasks
        };
        // In the list's order.
        QList<Parent> parents;
        // The walk stopped at its last parent, whose one-off tasks filled the head; otherwise every
        // parent with an open task without a context is among `parents`.
        bool filled = false;
        // Each open one-off task without a context of a parent walked -> that parent.
        QHash<qint64, qint64> counted;
        // The links to existing contexts of the open tasks of the parents walked (and maybe others)
        // -> the task: a link row gone names no task any more.
        QHash<qint64, qint64> links;
    };

    explicit NoContextHeadRead(qsizetype rows);

    // Run on the SQL thread. Nullopt when the order of the parents cannot be told by SQL: a task
    // whose project is missing, or parent uuids that compare otherwise as text than SQLite does.
    // Given `walk`, what a later mend needs is put there.
    std::optional<TaskListHead> read(const SqlWorker::EachRow &each, Walk *walk = nullptr) const;

    // The head of `kept` moved on by the tasks and the link rows written since it was read, with
    // the walk it leaves in `walk`. Nullopt when that cannot be told exactly from the written rows
    // (a parent joins the walk before its end, the walk must go past the parents it knows, a task's
    // project is missing); then the head is read whole. Run on the SQL thread.
    std::optional<TaskListHead> mend(const SqlWorker::EachRow &each, const Walk &kept,
                                     const QSet<qint64> &tasks, const QSet<qint64> &links, Walk *walk) const;

    // The statements of one parent's tasks (for plans and tests).
    SqlStatement headStatementOf(qint64 parentId) const;
    SqlStatement seriesStatementOf(qint64 parentId) const;
    const SqlStatement &systemParents() const { return m_systemParents; }
    const SqlStatement &nextParents() const { return m_nextParents; }
    const SqlStatement &missingParent() const { return m_missingParent; }
    // What a walk kept for a mend reads of a parent: its open tasks with their links to contexts.
    SqlStatement openTasksStatementOf(qint64 parentId) const;
    // What a mend reads of the written rows (`ids` a JSON array of ids).
    SqlStatement retestStatementOf(const QString &ids) const;
    SqlStatement linksOfTasksStatementOf(const QString &ids) const;
    SqlStatement tasksOfLinksStatementOf(const QString &ids) const;
    SqlStatement seriesStatementOf(qint64 parentId, const QString &ids) const;

private:
    // Parents sought at a time past the system ones.
    static constexpr qint64 kParentBatch = 8;

    // The one-off tasks of the parent as a head that can be mended, of `rows` rows.
    task_keys::HeadRead oneOffsOf(qint64 parentId, qsizetype rows) const;
    // The walk's part of one parent, read; `walk` receives which tasks it counts and the links.
    Walk::Parent readParent(const SqlWorker::EachRow &each, qint64 id, const QString &uuid, qsizetype rows,
                            Walk &walk) const;

    qsizetype m_rows;
    SqlStatement m_systemParents;
    SqlStatement m_nextParents;
    SqlStatement m_missingParent;
    QString m_openOneOffs;
    QString m_openSeries;
    SqlStatement m_series;
};
