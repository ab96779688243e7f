#pragma once

#include "features/lists/common/context_list_mixin.h"
#include "features/lists/common/list_items_helper_mixin.h"

#include <QtCore/QSet>

#include <memory>
#include <optional>

struct ListInfo;

// One level of the context tree as a list, chosen by `parentUuid`:
// - none: the root contexts (section "active", titled for the stored contexts only), then the row
//   of the tasks without context;
// - "color": the colour contexts (section "contexts");
// - any other uuid: the context's child contexts, projects, open tasks, and a "completed" section
//   of its done projects and tasks (only sections with rows).
// Keep the object alive until `get()` completes.
class GetContextListUseCase : public ContextListMixin, public ListItemsHelperMixin
{
public:
    GetContextListUseCase(std::optional<QString> parentUuid, ObjectListDependencies dependencies);

    QCoro::Task<std::shared_ptr<const ListInfo>> get();
    // The list as soon as its first screen can be shown: sections, counts and order as `get()`
    // gives them, but of a context with more tasks than a screen shows only the first rows are
    // whole; the others show their tasks' titles and dates until the whole list replaces them.
    struct FirstScreen
    {
        std::shared_ptr<const ListInfo> info;
        bool whole = true; // every row is as `get()` makes it
    };
    QCoro::Task<FirstScreen> getFirstScreen();

    // The rows the tasks `uuids` have in the list of one context now (those no longer in it have
    // none) and the list's order. Nullopt at the root, the colour group and the tasks without
    // context (a task changes the counts of their rows), and when one of the tasks is recurring or
    // done: a series places its occurrences, and the done rows follow the order in which their links
    // to the context were written, which no row carries.
    struct ChangedRows
    {
        ListItemsResult rows;
        std::optional<QVSorting> sorting;
    };
    QCoro::Task<std::optional<ChangedRows>> readRowsOf(QSet<QString> uuids);
    // `held` (a whole list of one context) with the rows of `uuids` replaced by the changed ones, in
    // the order and sections a whole read gives; nullopt when the list shows child contexts or
    // projects (their counts may change with any task) or a held row of `uuids` is recurring.
    static std::optional<ListInfo> patch(const ListInfo &held, const QSet<QString> &uuids,
                                         const ChangedRows &changed);

    // More rows than any window shows at once.
    static constexpr qsizetype kFirstScreenRows = 80;

private:
    QCoro::Task<std::shared_ptr<const ListInfo>> rootLevel();
    QCoro::Task<std::shared_ptr<const ListInfo>> colorLevel();
    QCoro::Task<FirstScreen> contextLevel(QString uuid, std::optional<qsizetype> wholeRows);
    // The first `rows` open task rows of a context with more open tasks than that, read without the
    // others, and the number of open rows; empty for any other context.
    struct TaskHead
    {
        QList<ListItemRef> rows;
        qint64 openRows = 0;
    };
    QCoro::Task<std::optional<TaskHead>> readTaskHead(QString uuid, std::optional<QVSorting> sorting,
                                                      qsizetype rows, bool showProjectNames);
};
