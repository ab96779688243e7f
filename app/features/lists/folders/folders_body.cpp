/*
 * Shows one folder level as a list page with an inspector panel beside it and turns row gestures
 * into events. State flows one way: the bloc's state goes through `render` to the page, whose
 * builders create the header, rows and placeholder on demand, and the callbacks of those rows add
 * events to the bloc. The page and the inspector must exist before the first `render`, which uses
 * both.
 */
#include "features/lists/folders/folders_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/desktop/d_inspector_bar.h"
#include "core/presentation/widgets/list_header.h"
#include "core/presentation/widgets/list_section_header.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "features/lists/common/folder_list_item.h"
#include "features/lists/common/glyph_icon.h"
#include "features/lists/common/inspector_toggle_button.h"
#include "features/lists/common/list_inspector_panel.h"
#include "features/lists/common/list_items_factory.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/list_placeholder.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/method_links.h"
#include "features/lists/folders/folder_row_menus.h"
#include "features/lists/folders/folders_bloc.h"
#include "features/lists/folders/get_folder_list_use_case.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QHBoxLayout>

namespace {

constexpr int headerIconSize = 28;
constexpr int inspectorWidth = 308;

// Returns a callback that may run long after the row was built. It holds the row itself, so the
// data stays alive, but only a guarded pointer to the widget, which turns null if the widget is
// destroyed first.
std::function<void()> editAction(QWidget *context, const ListItemRef &row, QVObjectType type)
{
    const QPointer<QWidget> owner(context);
    return [owner, row, type] {
        EditorRequest request;
        request.objectType = type;
        request.uuid = row->uuid;
        ListRowActions::editRow(owner, *row, request);
    };
}

} // namespace

FoldersBody::FoldersBody(FoldersBloc *bloc, AppBloc *appBloc, QPointer<NavigationBloc> navigation,
                         QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
{
    ListPage::Options options;
    options.appBloc = appBloc;
    options.orderSaver = bloc ? bloc->orderSaver() : nullptr;
    options.sortingListType = QVSortingListType::folder;
    options.listId = GetFolderListUseCase::listIdOf(bloc->folderUuid);
    options.isReorderable = true;
    // Rows can also be dropped on the navigation tree.
    options.canDrag = [](const QString &, QVObjectType) { return true; };
    options.sectionHeaderBuilder = [](const ListSection &section, int) {
        return new ListSectionHeader(section.title);
    };
    // The builders capture `this` unguarded; the page is a child of this body and does not outlive
    // it.
    options.itemBuilder = [this](const ListItemRef &item, int) { return buildRow(item); };
    options.placeholderBuilder = [this] { return buildPlaceholder(); };
    options.onReload = [this] {
        // The bloc is not owned here, so it may already be gone when a reload is asked for.
        if (m_bloc)
            m_bloc->add(FoldersRequestDataEvent {});
    };
    m_page = new ListPage(std::move(options), this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch of 1 lets the page take the width the other parts of the row leave free.
    layout->addWidget(m_page, 1);

    // The inspector's own view fills the panel; it is never narrower than this.
    m_inspector =
        new ListInspectorPanel(DInspectorBarType::folder, layout, std::move(navigation), inspectorWidth);
    bloc->listen(this, [this](const FoldersState &state) { render(state); });
    // Draws the state the bloc already holds, so the page does not have to wait for the next
    // change to get its content.
    render(bloc->state());
}

ListHeader *FoldersBody::header() const
{
    return m_header;
}

InspectorToggleButton *FoldersBody::inspectorButton() const
{
    return m_button;
}

ListPlaceholder *FoldersBody::placeholder() const
{
    return m_placeholder;
}

DInspectorBar *FoldersBody::inspectorBar() const
{
    return m_inspector->bar();
}

bool FoldersBody::isInspectorSwitchedOn() const
{
    return m_inspector->isSwitchedOn();
}

void FoldersBody::toggleInspector()
{
    m_inspector->toggle();
}

void FoldersBody::render(const FoldersState &state)
{
    // The header row is rebuilt only when what it shows changed: rebuilding it re-realises the
    // visible rows.
    const std::shared_ptr<const FolderItemInfo> &info = state.parentFolderInfo;
    // Compares with the values of the previous call, so it has to run before `m_headerInfo` is
    // replaced. A header that appears or goes away always counts as changed; otherwise only title,
    // favourite flag and uuid do. For example, a new info object with the same three values leaves
    // the header row alone, and with no folder before or now the result is false.
    const bool headerChanged = (info != nullptr) != m_hasHeader ||
        (info && m_headerInfo &&
         (info->title != m_headerInfo->title || info->isFavorite != m_headerInfo->isFavorite ||
          info->uuid != m_headerInfo->uuid));
    // Stored even when the header is not rebuilt, and before the builder is set, because
    // `buildHeader` reads this member whenever the view asks for the row.
    m_headerInfo = info;
    if (headerChanged) {
        m_hasHeader = info != nullptr;
        // An empty builder takes the header row away, as at the root.
        m_page->listView()->setHeaderBuilder(
            info ? QVListView::HeaderBuilder([this] { return buildHeader(); }) : QVListView::HeaderBuilder());
    }
    // Only a folder that is there has a panel.
    m_inspector->setObjectPresent(info != nullptr);
    m_page->setContent(state.isLoading, state.sections, state.items);
}

// Runs when the list view wants the row, possibly several times. Each call makes a new header and
// button, and the members then point to the latest pair; being guarded pointers, they turn null
// when the view deletes the widgets.
QWidget *FoldersBody::buildHeader()
{
    if (!m_headerInfo)
        return new QWidget;
    auto *button = m_inspector->makeButton();
    m_button = button;
    // The palette is read at build time, so the icon gets the text colour in force at that moment.
    const QColor iconColor = QGuiApplication::palette().color(QPalette::WindowText);
    m_header = new ListHeader(m_headerInfo->title,
                              glyphIcon(QChar(FolderListItem::folderGlyph), iconColor, headerIconSize),
                              m_headerInfo->isFavorite, button);
    return m_header;
}

// Picks the row widget by the item's dynamic type. The event callbacks hold the item and a guarded
// bloc pointer instead of this body, so they do nothing once the bloc is gone.
QWidget *FoldersBody::buildRow(const ListItemRef &item)
{
    const QPointer<FoldersBloc> bloc = m_bloc;
    const auto add = [bloc](FoldersEvent event) {
        if (bloc)
            bloc->add(std::move(event));
    };
    const std::function<void()> favorite = [add, item] { add(FoldersToggleFavoriteEvent { item }); };
    const std::function<void()> remove = [add, item] { add(FoldersDeleteEvent { item }); };
    // Makes a callback for one fixed target status; the event is added only when the callback
    // runs.
    const auto status = [add, item](QVObjectStatus next) {
        return std::function<void()>([add, item, next] { add(FoldersChangeStatusEvent { item, next }); });
    };

    if (auto project = std::dynamic_pointer_cast<const ProjectItemInfo>(item)) {
        ObjectRowOptions options;
        options.useSlidableActions = false;
        options.actionsEnabled = !project->archived;
        options.onFavorite = favorite;
        options.onComplete = [add, item] { add(FoldersToggleCompletionEvent { item, std::nullopt }); };
        options.onDelete = remove;
        // An archived row gets no context menu entries, in addition to having its actions switched
        // off above.
        if (!project->archived) {
            FolderRowMenus::Actions actions;
            // The menu entry and the row's own completion control share one callback, so both add
            // the same event.
            actions.toggleCompletion = options.onComplete;
            actions.edit = editAction(this, item, QVObjectType::project);
            actions.copy = ListRowActions::copyAction(this, *project);
            actions.toggleFavorite = favorite;
            // The target is fixed from the flag the menu label also uses: a cancelled project is
            // labelled "activate_project" and goes back to the default status, any other is
            // labelled "cancel_project" and becomes cancelled.
            actions.toggleCancelled =
                status(project->cancelled ? QVObjectStatus::defaultStatus : QVObjectStatus::cancelled);
            actions.archive = status(QVObjectStatus::archived);
            actions.remove = remove;
            options.contextMenuEntries = FolderRowMenus::projectMenu(*project, actions);
        }
        return ListItemsFactory::project(project, std::move(options));
    }
    // Folders have no completion: neither the row's `onComplete` nor the menu's `toggleCompletion`
    // is set, and `folderMenu` does not read the latter.
    if (auto folder = std::dynamic_pointer_cast<const FolderItemInfo>(item)) {
        ObjectRowOptions options;
        options.actionsEnabled = !folder->archived;
        options.onFavorite = favorite;
        options.onDelete = remove;
        if (!folder->archived) {
            FolderRowMenus::Actions actions;
            actions.edit = editAction(this, item, QVObjectType::folder);
            actions.copy = ListRowActions::copyAction(this, *folder);
            actions.toggleFavorite = favorite;
            actions.toggleCancelled =
                status(folder->cancelled ? QVObjectStatus::defaultStatus : QVObjectStatus::cancelled);
            actions.archive = status(QVObjectStatus::archived);
            actions.remove = remove;
            options.contextMenuEntries = FolderRowMenus::folderMenu(*folder, actions);
        }
        return ListItemsFactory::folder(folder, std::move(options));
    }
    // Reached by any other item type and by a null item, since the casts then give null. The empty
    // widget still gives the list something to show in that place.
    qWarning("The folder list shows only folders and projects");
    return new QWidget;
}

QWidget *FoldersBody::buildPlaceholder()
{
    m_placeholder = new ListPlaceholder(
        translate(QStringLiteral("folder_title")), translate(QStringLiteral("folder_placeholder")),
        MethodLinks::article(QStringLiteral("projects")), DesktopIcon::ofGlyph(FolderListItem::folderGlyph));
    return m_placeholder;
}
