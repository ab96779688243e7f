/*
 * Shows the favourites in a `ListPage` and connects its rows to the bloc. State flows down: each
 * state the bloc publishes is passed to the page, which calls back into `buildRow` and
 * `buildPlaceholder` for its widgets. Most commands flow up as events added to the bloc, while
 * editing, copying, converting and moving to a project go through shared helpers with this widget
 * as owner. Callbacks hold guarded pointers to the bloc and the owner, because a menu or row may
 * outlive either.
 */
#include "features/lists/favorites/favorites_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/desktop/desktop_icons.h"
#include "core/presentation/widgets/list_header.h"
#include "core/presentation/widgets/list_section_header.h"
#include "features/lists/common/favorites_list_mixin.h"
#include "features/lists/common/list_items_factory.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/list_placeholder.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/list_row_builder.h"
#include "features/lists/common/method_links.h"
#include "features/lists/common/move_to_another_project.h"
#include "features/lists/favorites/favorites_bloc.h"
#include "features/lists/favorites/favorites_menus.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int headerIconSize = 28;

// Returns a callback that opens the editor on a row. It holds the row by shared pointer, so the
// item stays alive even if the list is replaced while a menu is open. Tasks pass their end date,
// which becomes both the end date and the selected date of the request; the other kinds leave both
// unset.
std::function<void()> editorOf(QPointer<QWidget> owner, QVObjectType type, ListItemRef row,
                               std::optional<QDateTime> endDate = std::nullopt)
{
    return [owner, type, row, endDate] {
        EditorRequest request;
        request.objectType = type;
        request.uuid = row->uuid;
        request.endDate = endDate;
        request.selectedDate = endDate;
        ListRowActions::editRow(owner, *row, request);
    };
}

} // namespace

FavoritesBody::FavoritesBody(FavoritesBloc *bloc, AppBloc *appBloc, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
{
    // All options must be set before they are moved into the page below; a later assignment would
    // not reach it.
    ListPage::Options options;
    options.appBloc = appBloc;
    options.orderSaver = bloc ? bloc->orderSaver() : nullptr;
    options.sortingListType = QVSortingListType::favorites;
    options.listId = QString::fromLatin1(FavoritesListMixin::sortingListId);
    options.isReorderable = true;
    options.headerBuilder = [] {
        // The colour is read when the header is built, not when the body is, so a header built
        // after a palette change gets the new text colour.
        const QColor color = QGuiApplication::palette().color(QPalette::WindowText);
        return new ListHeader(translate(QStringLiteral("favorite_title")),
                              QIcon(DesktopIcons::pixmap(DesktopIcons::star, color, headerIconSize)));
    };
    options.sectionHeaderBuilder = [](const ListSection &section, int) {
        return new ListSectionHeader(section.title);
    };
    options.itemBuilder = [this](const ListItemRef &item, int) { return buildRow(item); };
    options.placeholderBuilder = [this] { return buildPlaceholder(); };
    // A reload request carries no `afterChange`, so it reads the whole list and does not try to
    // patch.
    options.onReload = [this] {
        if (m_bloc)
            m_bloc->add(FavoritesRequestDataEvent {});
    };
    // The page is a child of this widget and is deleted with it, which matters because its
    // callbacks capture `this`.
    m_page = new ListPage(std::move(options), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    const auto render = [this](const FavoritesState &state) {
        m_page->setContent(state.isLoading, state.sections, state.items);
    };
    bloc->listen(this, render);
    // The state the bloc already has is drawn by hand, so that the page has its content without
    // waiting for the next change.
    render(bloc->state());
}

QWidget *FavoritesBody::buildRow(const ListItemRef &item)
{
    // The callbacks get their own guarded copy instead of `this`, so they do nothing once the bloc
    // is gone.
    const QPointer<FavoritesBloc> bloc = m_bloc;
    const auto add = [bloc](FavoritesEvent event) {
        if (bloc)
            bloc->add(std::move(event));
    };
    const QPointer<QWidget> owner(this);
    ObjectRowOptions options;
    options.useSlidableActions = false;
    options.onFavorite = [add, item] { add(FavoritesToggleFavoriteEvent { item }); };
    options.onDelete = [add, item] { add(FavoritesDeleteEvent { item }); };
    // The menu reuses the row's callbacks, so a command does the same from either place.
    FavoritesMenus::Actions actions;
    actions.toggleFavorite = options.onFavorite;
    actions.remove = options.onDelete;

    // The item's dynamic type picks the branch, and each branch returns its own row. The cast
    // pointer shares ownership, so callbacks that capture it keep the item valid.
    if (auto task = std::dynamic_pointer_cast<const TaskItemInfo>(item)) {
        options.onComplete = [add, item] { add(FavoritesToggleCompletionEvent { item, std::nullopt }); };
        // The event carries the row's skipped state as it was when the row was built, not the
        // state wanted. It also carries the occurrence's date, since a skip belongs to one day of
        // the series.
        options.onSkip = [add, task] {
            add(FavoritesToggleRepetitionSkippedEvent { task->uuid, task->isSkipped,
                                                        ListRowBuilder::skipDateOf(*task) });
        };
        actions.toggleCompletion = options.onComplete;
        // The skip callback is set on each task row, but the menu gets it only for a recurring
        // task, which has occurrences to skip.
        if (task->isRecurring)
            actions.toggleRepetitionSkipped = options.onSkip;
        // The end date goes along so that the editor opens with the date this row stands for.
        actions.edit = editorOf(owner, QVObjectType::task, task, task->endDate);
        actions.moveToOtherProject = [owner, task] {
            // The callback may run after the body was closed, and the picker needs a living widget
            // to attach to.
            if (!owner)
                return;
            // The menu has closed over the row it was opened on: the picker drops down from there.
            QWidget *anchor = QApplication::widgetAt(QCursor::pos());
            const QString project =
                task->projectInfo ? task->projectInfo->uuid.value_or(QString()) : QString();
            // The widget under the cursor may be null or belong to something outside this body. In
            // both cases the picker is anchored to the body itself.
            moveToAnotherProject(anchor && owner->isAncestorOf(anchor) ? anchor : owner.data(), task->uuid,
                                 project);
        };
        actions.convertToProject = ListRowActions::taskConversion(owner, task);
        actions.copy = ListRowActions::copyAction(owner, *task);
        // The lambda copies `actions`, so each action must be assigned before this line. The menu
        // itself is made only when it is asked for, unlike those of the other kinds, whose entries
        // are made together with the row.
        options.onShowContextMenu = [task, actions] { return FavoritesMenus::taskMenu(*task, actions); };
        return ListItemsFactory::task(task, std::move(options));
    }
    if (auto project = std::dynamic_pointer_cast<const ProjectItemInfo>(item)) {
        // A project can be completed but has no occurrences, so it gets no skip action.
        options.onComplete = [add, item] { add(FavoritesToggleCompletionEvent { item, std::nullopt }); };
        actions.toggleCompletion = options.onComplete;
        actions.edit = editorOf(owner, QVObjectType::project, project);
        actions.copy = ListRowActions::copyAction(owner, *project);
        options.contextMenuEntries = FavoritesMenus::projectMenu(*project, actions);
        return ListItemsFactory::project(project, std::move(options));
    }
    // Contexts and folders have no completion callback: their menus are left with favourite,
    // delete, edit and copy.
    if (auto context = std::dynamic_pointer_cast<const ContextItemInfo>(item)) {
        actions.edit = editorOf(owner, QVObjectType::context, context);
        actions.copy = ListRowActions::copyAction(owner, *context);
        options.contextMenuEntries = FavoritesMenus::contextMenu(*context, actions);
        return ListItemsFactory::context(context, false, std::move(options));
    }
    if (auto folder = std::dynamic_pointer_cast<const FolderItemInfo>(item)) {
        actions.edit = editorOf(owner, QVObjectType::folder, folder);
        actions.copy = ListRowActions::copyAction(owner, *folder);
        options.contextMenuEntries = FavoritesMenus::folderMenu(*folder, actions);
        return ListItemsFactory::folder(folder, std::move(options));
    }
    // An unknown kind is logged and gets an empty widget, so the page still receives a widget for
    // that position instead of a null pointer.
    qWarning("Unknown list item type");
    return new QWidget;
}

QWidget *FavoritesBody::buildPlaceholder()
{
    // The pointer is kept so that `placeholder()` can return the one built last; each call builds
    // a new widget and replaces it.
    m_placeholder = new ListPlaceholder(
        translate(QStringLiteral("favorite_title")), translate(QStringLiteral("favorites_placeholder")),
        MethodLinks::article(QStringLiteral("favorites")), DesktopIcon::of(DesktopIcons::star));
    return m_placeholder;
}

ListPlaceholder *FavoritesBody::placeholder() const
{
    return m_placeholder;
}
