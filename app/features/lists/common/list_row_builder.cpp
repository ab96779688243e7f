/*
 * Binds the list's handlers to a single row and hands the resulting callbacks to ListItemsFactory,
 * which makes the widget. The callbacks hold the row through its shared pointer, so it lives at
 * least as long as they do. The same handlers feed both the row's own controls and its context
 * menu, though the two can send different completion dates. A task's menu is put together when it
 * is asked for, a project's entries along with the row.
 */
#include "features/lists/common/list_row_builder.h"

#include "core/presentation/widgets/lists/lazy_list_row.h"
#include "features/lists/common/list_items_factory.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/list_row_menus.h"
#include "features/lists/common/move_to_another_project.h"

#include <QtGui/QCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace {

// An empty handler has to give an empty function, not a lambda around it: ListRowMenus::entry
// tests the action to decide whether its entry is enabled, and calling an empty std::function
// throws.
std::function<void()> bound(const std::function<void(ListItemRef)> &handler, const ListItemRef &row)
{
    if (!handler)
        return {};
    return [handler, row] { handler(row); };
}

// The target status is fixed when the row is built; an absent handler again gives an empty
// function.
std::function<void()> statusChange(const ListRowHandlers &handlers, const ListItemRef &row,
                                   QVObjectStatus status)
{
    if (!handlers.changeStatus)
        return {};
    return [change = handlers.changeStatus, row, status] { change(row, status); };
}

} // namespace

// A completed row without a completion date gives nullopt; it does not fall back to its end date.
std::optional<QDateTime> ListRowBuilder::completionDateOf(const TaskItemInfo &row)
{
    return row.completed ? row.completionDate : row.endDate;
}

// Unlike completionDateOf this looks at the skipped flag, and a missing date becomes an invalid
// QDateTime, since the skip handler takes a plain value.
QDateTime ListRowBuilder::skipDateOf(const TaskItemInfo &row)
{
    return (row.isSkipped ? row.completionDate : row.endDate).value_or(QDateTime());
}

std::optional<QDateTime> ListRowBuilder::copyDateOf(const std::shared_ptr<const TaskItemInfo> &row)
{
    // The dates of a light row are filled in when it is shown.
    const std::shared_ptr<const TaskItemInfo> shown = shownRow(row);
    if (!shown || !shown->isRecurring)
        return std::nullopt;
    // The dates worked out for display win over the row's own: with 5 May in datesInfo and 1 May
    // in endDate, the copy is made for 5 May.
    if (shown->datesInfo && shown->datesInfo->endDate)
        return shown->datesInfo->endDate;
    return shown->endDate; // the occurrence's own end, which its dates text shows
}

QWidget *ListRowBuilder::task(QWidget *context, const std::shared_ptr<const TaskItemInfo> &row,
                              const ListRowHandlers &handlers, const TaskRowRules &rules)
{
    // Both conditions are needed: an archived row stays fully usable in lists that do not set the
    // rule.
    const bool inert = rules.archivedRowsInert && row->archived;
    const ListItemRef item = row;
    ObjectRowOptions options;
    options.useSlidableActions = false;
    options.hideParent = rules.hideParent;
    options.actionsEnabled = !inert;
    options.onFavorite = bound(handlers.toggleFavorite, item);
    options.onDelete = bound(handlers.remove, item);
    // The date is chosen now, not on the click. For an open row ending 3 March the control sends
    // no date by default and 3 March under completeOpenRowsOnEndDate, while the menu entry below
    // sends 3 March in both cases.
    if (handlers.toggleCompletion && !inert) {
        // An open row completes its own end date only where the list says so; otherwise the
        // completion command chooses the occurrence.
        const std::optional<QDateTime> date = row->completed ? row->completionDate
            : rules.completeOpenRowsOnEndDate                ? row->endDate
                                                             : std::nullopt;
        options.onComplete = [toggle = handlers.toggleCompletion, item, date] { toggle(item, date); };
    }
    // The handler receives the row's present skipped state, not the one wanted after the toggle.
    if (handlers.toggleRepetitionSkipped)
        options.onSkip = [skip = handlers.toggleRepetitionSkipped, row] {
            skip(row->uuid, row->isSkipped, skipDateOf(*row));
        };
    // Leaving here keeps onShowContextMenu unset, so an inert row has no menu.
    if (inert)
        return ListItemsFactory::task(row, std::move(options));

    ListRowMenus::TaskActions actions;
    if (handlers.toggleCompletion)
        actions.toggleCompletion = [toggle = handlers.toggleCompletion, item, row] {
            toggle(item, completionDateOf(*row));
        };
    if (row->isRecurring)
        actions.toggleRepetitionSkipped = options.onSkip;
    // The callbacks can outlive the context widget; QPointer turns null when it is destroyed,
    // where a raw pointer would dangle.
    const QPointer<QWidget> owner(context);
    actions.edit = [owner, row] {
        EditorRequest request;
        request.uuid = row->uuid;
        request.endDate = row->endDate;
        request.selectedDate = row->endDate;
        ListRowActions::editRow(owner, *row, request);
    };
    actions.toggleFavorite = options.onFavorite;
    actions.moveToOtherProject = [owner, row] {
        if (!owner)
            return;
        // The menu has closed over the row it was opened on: the picker drops down from there.
        QWidget *anchor = QApplication::widgetAt(QCursor::pos());
        // A task outside any project passes an empty project uuid.
        const QString project = row->projectInfo ? row->projectInfo->uuid.value_or(QString()) : QString();
        // The widget under the cursor serves only if it lies inside the context; otherwise, or
        // with no widget there, the picker is anchored to the context itself.
        moveToAnotherProject(anchor && owner->isAncestorOf(anchor) ? anchor : owner.data(), row->uuid,
                             project);
    };
    actions.convertToProject = ListRowActions::taskConversion(context, row);
    actions.copy = ListRowActions::copyAction(context, *row, copyDateOf(row));
    // One entry works both ways: a cancelled task returns to the default status, another becomes
    // cancelled.
    actions.toggleCancelled = statusChange(
        handlers, item, row->cancelled ? QVObjectStatus::defaultStatus : QVObjectStatus::cancelled);
    actions.archive = statusChange(handlers, item, QVObjectStatus::archived);
    actions.remove = options.onDelete;
    // The lambda owns copies of the row pointer and the actions, so the menu can be built after
    // this function has returned.
    options.onShowContextMenu = [row, actions] { return ListRowMenus::taskMenu(*row, actions); };
    return ListItemsFactory::task(row, std::move(options));
}

QWidget *ListRowBuilder::project(QWidget *context, const std::shared_ptr<const ProjectItemInfo> &row,
                                 const ListRowHandlers &handlers, const ProjectRowRules &rules)
{
    const ListItemRef item = row;
    ObjectRowOptions options;
    options.useSlidableActions = false;
    options.onDelete = bound(handlers.remove, item);
    // A completed project gets no favourite control on the row itself.
    if (!row->completed)
        options.onFavorite = bound(handlers.toggleFavorite, item);
    // Projects have no occurrences to choose from here, so no completion date is sent.
    if (handlers.toggleCompletion)
        options.onComplete = [toggle = handlers.toggleCompletion, item] { toggle(item, std::nullopt); };
    ListRowMenus::ProjectActions actions;
    actions.toggleCompletion = options.onComplete;
    const QPointer<QWidget> owner(context);
    actions.edit = [owner, row] {
        EditorRequest request;
        request.objectType = QVObjectType::project;
        request.uuid = row->uuid;
        ListRowActions::editRow(owner, *row, request);
    };
    // Bound anew instead of copied from options.onFavorite, which is empty for a completed
    // project; its menu entry would otherwise be disabled.
    actions.toggleFavorite = bound(handlers.toggleFavorite, item);
    actions.toggleCancelled = statusChange(
        handlers, item, row->cancelled ? QVObjectStatus::defaultStatus : QVObjectStatus::cancelled);
    actions.archive = statusChange(handlers, item, QVObjectStatus::archived);
    actions.copy = ListRowActions::copyAction(context, *row);
    actions.remove = options.onDelete;
    // These entries are fixed now, so their titles and enabled states show the project as it was
    // when the row was built.
    options.contextMenuEntries = ListRowMenus::projectMenu(*row, actions, rules.dividerAfterEdit);
    return ListItemsFactory::project(row, std::move(options));
}
