#pragma once

#include "features/lists/common/list_items_helper_mixin.h"
#include "features/lists/common/object_list_dependencies.h"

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
    };
    QCoro::Task<FirstScreen> getFirstScreen();
    // The section title: the counts of the projects and tasks without a priority.
    QCoro::Task<QString> countTitle();

    // More rows than any window shows at once.
    static constexpr qsizetype kFirstScreenRows = 80;

private:
    QCoro::Task<FirstScreen> read(std::optional<qsizetype> wholeRows);
    static QString titleOf(qint64 projectCount, qint64 taskCount);

    ObjectListDependencies m_deps;
};
