#pragma once

#include "core/data/database/db_executor.h"
#include "core/domain/model/task_list_head.h"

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
    explicit NoContextHeadRead(qsizetype rows);

    // Run on the SQL thread. Nullopt when the order of the parents cannot be told by SQL: a task
    // whose project is missing, or parent uuids that compare otherwise as text than SQLite does.
    std::optional<TaskListHead> read(const SqlWorker::EachRow &each) const;

    // The statements of one parent's tasks (for plans and tests).
    SqlStatement headStatementOf(qint64 parentId) const;
    SqlStatement seriesStatementOf(qint64 parentId) const;
    const SqlStatement &systemParents() const { return m_systemParents; }
    const SqlStatement &nextParents() const { return m_nextParents; }
    const SqlStatement &missingParent() const { return m_missingParent; }

private:
    // Parents sought at a time past the system ones.
    static constexpr qint64 kParentBatch = 8;

    qsizetype m_rows;
    SqlStatement m_systemParents;
    SqlStatement m_nextParents;
    SqlStatement m_missingParent;
    QString m_openOneOffs;
    SqlStatement m_series;
};
