#pragma once

#include "features/lists/common/context_list_mixin.h"
#include "features/lists/common/list_items_helper_mixin.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <memory>
#include <optional>
#include <utility>

struct ListInfo;

// The open tasks without any context, one section per parent project (id = the project's uuid,
// title = its breadcrumb joined by " › "): the inbox first, then "1_step_actions", then the other
// projects by uuid. Cancelled tasks and finished series give no row; a recurring task shows once,
// on its first open occurrence. Keep the object alive until `call()` completes.
class GetNoContextListUseCase : public ContextListMixin, public ListItemsHelperMixin
{
public:
    explicit GetNoContextListUseCase(ObjectListDependencies dependencies);

    QCoro::Task<std::shared_ptr<const ListInfo>> call();

    // The list as soon as its first screen can be shown: of a list longer than a screen only the
    // first rows, with their sections, as `call()` gives them.
    struct FirstScreen
    {
        std::shared_ptr<const ListInfo> info;
        bool whole = true; // the list has no rows past these
    };
    QCoro::Task<FirstScreen> getFirstScreen();

    // The rows the tasks `uuids` have in the list now (those no longer in it have none), the parent
    // of each, and the titles of the parents not among `knownParents`. Nullopt when one of them is
    // recurring: a series is placed on its first open occurrence, which its row does not carry.
    struct ChangedRows
    {
        QList<ListItemRef> rows;
        QHash<QString, QString> parentOf; // row uuid -> parent uuid
        QHash<QString, QString> titles; // parent uuid -> section title
    };
    QCoro::Task<std::optional<ChangedRows>> readRowsOf(QSet<QString> uuids, QSet<QString> knownParents);
    // `held` (the whole list) with the rows of `uuids` replaced by the changed ones, in the order and
    // sections a whole read gives; nullopt when a held row of `uuids` is recurring.
    static std::optional<ListInfo> patch(const ListInfo &held, const QSet<QString> &uuids,
                                         const ChangedRows &changed);

    // More rows than any window shows at once.
    static constexpr qsizetype kFirstScreenRows = 80;

private:
    // The uuid and parent uuid of each task, in the list's order.
    using TaskParents = QList<std::pair<QString, QString>>;

    // `rows` in sections by parent, titled with one read of the parents' breadcrumbs. The rows are
    // those of the tasks of `parents`, in the same order, without the tasks that give none.
    QCoro::Task<std::shared_ptr<ListInfo>> sectioned(QList<ListItemRef> rows, TaskParents parents);
    QCoro::Task<QHash<QString, QString>> titlesOf(QStringList parents);
};
