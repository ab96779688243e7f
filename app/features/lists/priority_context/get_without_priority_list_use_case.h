#pragma once

#include "features/lists/common/list_items_helper_mixin.h"
#include "features/lists/common/object_list_dependencies.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

struct ListInfo;

// The list under the priority matrix: active projects, then active tasks, that carry none of the
// priority contexts, in one section "without_priority" whose title counts them (none without
// rows). Recurring tasks appear once, on their current occurrence.
// Keep the object alive until `call()` or `getFirstScreen()` completes.
class GetWithoutPriorityListUseCase : public ListItemsHelperMixin
{
public:
    explicit GetWithoutPriorityListUseCase(ObjectListDependencies dependencies);

    QCoro::Task<std::shared_ptr<const ListInfo>> call();
    // The list as soon as its first screen can be shown: section, title and order as `call()`
    // gives them, but of a list longer than a screen only the first rows are whole; the other
    // tasks show their titles and dates until the whole list replaces them.
    struct FirstScreen
    {
        std::shared_ptr<const ListInfo> info;
        bool whole = true; // every row is as `call()` makes it
        QHash<QString, qint64> projectIds; // the internal ids of the project rows (see `patch`)
    };
    QCoro::Task<FirstScreen> getFirstScreen();
    // The whole list as `call()` gives it, with the ids of its project rows.
    QCoro::Task<FirstScreen> getWhole();
    // The section title: the counts of the projects and tasks without a priority.
    QCoro::Task<QString> countTitle();

    // `held` (a whole list, its project rows' ids in `projectIds`) after a write of the tasks
    // `uuids`: their rows read again and put in the order a whole read gives, the title counted
    // again, and the project rows whose task counts changed replaced; the other rows stay the same
    // objects. Nullopt when one of the tasks is recurring, now or in `held`: a series is placed by
    // its occurrences, which only a whole read gives.
    QCoro::Task<std::optional<ListInfo>> patch(ListInfo held, QSet<QString> uuids,
                                               QHash<QString, qint64> projectIds);

    // More rows than any window shows at once.
    static constexpr qsizetype kFirstScreenRows = 80;

private:
    QCoro::Task<FirstScreen> read(std::optional<qsizetype> wholeRows);
    static QString titleOf(qint64 projectCount, qint64 taskCount);

    ObjectListDependencies m_deps;
};
