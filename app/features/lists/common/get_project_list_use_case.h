#pragma once

#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/list_items_helper_mixin.h"
#include "features/lists/common/object_list_dependencies.h"

#include <QtCore/QSet>

#include <memory>
#include <optional>

// The rows of one project's tasks in the sections "active" and "completed" (only sections with
// rows), in the project's stored order. Also the inbox's content (the project "vorn_box").
// Keep the object alive until `call()` completes.
class GetProjectListUseCase : public ListItemsHelperMixin
{
public:
    GetProjectListUseCase(QString projectUuid, ObjectListDependencies dependencies);

    QCoro::Task<std::shared_ptr<const ListInfo>> call();
    // The list as soon as its first screen can be shown: sections, counts and order as `call()`
    // gives them, but of a list longer than a screen only the first rows are whole; the others
    // show their tasks' titles and dates until the whole list replaces them.
    struct FirstScreen
    {
        std::shared_ptr<const ListInfo> info;
        bool whole = true; // every row is as `call()` makes it
    };
    QCoro::Task<FirstScreen> getFirstScreen();
    // Active rows and done (completed or cancelled) rows; the third list stays empty.
    QCoro::Task<ListItemsResult> getProjectTasks(QString projectUuid);

    // The rows the tasks `uuids` have in the list now (those no longer in it have none) and the
    // list's order. Nullopt when one of them is recurring: its occurrences and done copies are
    // placed by a whole read.
    struct ChangedRows
    {
        ListItemsResult rows;
        std::optional<QVSorting> sorting;
    };
    QCoro::Task<std::optional<ChangedRows>> readRowsOf(QSet<QString> uuids);
    // `held` (a whole list of this project) with the rows of `uuids` replaced by the changed ones,
    // in the order and sections a whole read gives; nullopt when a held row of them is recurring.
    static std::optional<ListInfo> patch(const ListInfo &held, const QSet<QString> &uuids,
                                         const ChangedRows &changed);

    // More rows than any window shows at once.
    static constexpr qsizetype kFirstScreenRows = 80;

    const QString projectUuid;

private:
    QCoro::Task<ListItemsResult> readProjectTasks(QString uuid, std::optional<qsizetype> wholeRows);
    QCoro::Task<FirstScreen> read(std::optional<qsizetype> wholeRows);
    // The first screen of a list whose open rows fill more than a screen, read without the rest of
    // the list; empty for any other list.
    QCoro::Task<std::optional<FirstScreen>> readHead(qsizetype rows);

    ObjectListDependencies m_deps;
};
