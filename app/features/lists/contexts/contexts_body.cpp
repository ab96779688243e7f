/*
 * Shows the states of a ContextsBloc as a list page beside an inspector panel. The constructor
 * sets up the page and the panel, then listens to the bloc; from there each state passes through
 * render, which updates the header, the panel and the rows in that order. The page calls back for
 * rows, header and placeholder when it needs the widgets, so those builders read the members as
 * they are at that moment. Row actions and reload requests travel the other way, to the bloc.
 */
#include "features/lists/contexts/contexts_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/desktop/d_inspector_bar.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/widgets/list_header.h"
#include "core/presentation/widgets/list_section_header.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "features/lists/common/context_list_mixin.h"
#include "features/lists/common/glyph_icon.h"
#include "features/lists/common/inspector_toggle_button.h"
#include "features/lists/common/list_inspector_panel.h"
#include "features/lists/common/list_items_factory.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/list_placeholder.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/list_row_builder.h"
#include "features/lists/common/method_links.h"
#include "features/lists/common/system_contexts.h"
#include "features/lists/contexts/context_row_menu.h"
#include "features/lists/contexts/contexts_bloc.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QHBoxLayout>

namespace {

constexpr int headerIconSize = 28;
constexpr int inspectorWidth = 308;

} // namespace

// The page gets this as a plain function, so the answer can depend only on its arguments. The type
// is tested first: a project or task is refused whatever its uuid.
bool ContextsBody::canDrag(const QString &uuid, QVObjectType type)
{
    if (type != QVObjectType::context)
        return false;
    return uuid != u"priority" && uuid != u"color" && !SystemContexts::isColorContext(uuid);
}

ContextsBody::ContextsBody(ContextsBloc *bloc, AppBloc *appBloc, QPointer<NavigationBloc> navigation,
                           QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
{
    ListPage::Options options;
    options.appBloc = appBloc;
    options.orderSaver = bloc ? bloc->orderSaver() : nullptr;
    options.sortingListType = QVSortingListType::context;
    // A level's order lives under the opened context's uuid; only the root uses "root_contexts".
    options.listId = bloc->contextUuid.value_or(QString::fromLatin1(ContextListMixin::rootSortingListId));
    options.isReorderable = true;
    options.canDrag = &ContextsBody::canDrag;
    options.sectionHeaderBuilder = [](const ListSection &section, int) {
        return new ListSectionHeader(section.title);
    };
    options.itemBuilder = [this](const ListItemRef &item, int) { return buildRow(item); };
    options.placeholderBuilder = [this] { return buildPlaceholder(); };
    options.onReload = [this] {
        // m_bloc is a QPointer and turns null when the bloc is destroyed, so a reload asked for
        // after that does nothing.
        if (m_bloc)
            m_bloc->add(ContextsRequestDataEvent {});
    };
    m_page = new ListPage(std::move(options), this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch of 1 gives the page the width that the panel leaves over.
    layout->addWidget(m_page, 1);

    // The panel takes the narrowest width the inspector will have (300 and 8 of margin).
    m_inspector =
        new ListInspectorPanel(DInspectorBarType::context, layout, std::move(navigation), inspectorWidth);
    bloc->listen(this, [this](const ContextsState &state) { render(state); });
    // Draws the state the bloc holds now, without waiting for its next change.
    render(bloc->state());
}

DInspectorBar *ContextsBody::inspectorBar() const
{
    return m_inspector->bar();
}

bool ContextsBody::isInspectorShown() const
{
    return m_inspector->isSwitchedOn();
}

void ContextsBody::toggleInspector()
{
    m_inspector->toggle();
}

void ContextsBody::render(const ContextsState &state)
{
    // The header row is rebuilt only when what it shows changed: rebuilding it re-realises the
    // visible rows.
    const std::shared_ptr<const ContextItemInfo> &info = state.parentContextInfo;
    // Compares what the header displays, not the pointers, because a full read may bring a new
    // object with the same content. A title going from "Home" to "Work" rebuilds the header; a
    // change in any other field of the row does not. When a context appears or vanishes, the first
    // test alone decides.
    const bool headerChanged = (info != nullptr) != m_hasHeader ||
        (info && m_headerInfo &&
         (info->title != m_headerInfo->title || info->isFavorite != m_headerInfo->isFavorite ||
          info->uuid != m_headerInfo->uuid));
    // Stored after the comparison, which needs the old value, and before setHeaderBuilder, because
    // buildHeader reads this member. It is renewed even when the header stays, so a later rebuild
    // uses the latest row.
    m_headerInfo = info;
    if (headerChanged) {
        m_hasHeader = info != nullptr;
        // An empty builder takes the header row away when the context is gone.
        m_page->listView()->setHeaderBuilder(
            info ? QVListView::HeaderBuilder([this] { return buildHeader(); }) : QVListView::HeaderBuilder());
    }
    // The root, and a uuid without a stored context, never show the panel.
    m_inspector->setObjectPresent(info != nullptr);
    m_page->setContent(state.isLoading, state.sections, state.items);
}

QWidget *ContextsBody::buildHeader()
{
    // The builder has to return a widget, so without a context it gives an empty one.
    if (!m_headerInfo)
        return new QWidget;
    auto *button = m_inspector->makeButton();
    // This and m_header are QPointers because the list may delete a header and ask for another;
    // the accessors then give null rather than a stale pointer.
    m_button = button;
    // A context without a colour of its own gets the palette's text colour, so its icon follows
    // the current theme.
    const QColor iconColor = IconHelper::contextColorBy(m_headerInfo->uuid)
                                 .value_or(QGuiApplication::palette().color(QPalette::WindowText));
    m_header =
        new ListHeader(m_headerInfo->title,
                       glyphIcon(IconHelper::contextIconBy(m_headerInfo->uuid), iconColor, headerIconSize),
                       m_headerInfo->isFavorite, button);
    return m_header;
}

// Picks the row widget by the item's actual type, trying one cast after another; a cast that does
// not match gives null and falls through to the next. Without a bloc the handlers are empty.
QWidget *ContextsBody::buildRow(const ListItemRef &item)
{
    const ListRowHandlers handlers = m_bloc ? m_bloc->rowHandlers() : ListRowHandlers {};
    if (auto task = std::dynamic_pointer_cast<const TaskItemInfo>(item))
        return ListRowBuilder::task(this, task, handlers, { .hideParent = false });
    if (auto project = std::dynamic_pointer_cast<const ProjectItemInfo>(item))
        return ListRowBuilder::project(this, project, handlers, { .dividerAfterEdit = true });
    if (auto context = std::dynamic_pointer_cast<const ContextItemInfo>(item)) {
        ObjectRowOptions options;
        options.actionsEnabled = context->uuid != QStringView(SystemContexts::noContextUuid);
        // A handler is wrapped only when it is set: a lambda around an empty one would itself
        // count as set, and the menu could no longer show that entry disabled. The lambda holds
        // `item`, which keeps the row's data alive for as long as the action exists.
        if (handlers.toggleFavorite)
            options.onFavorite = [toggle = handlers.toggleFavorite, item] { toggle(item); };
        if (handlers.remove)
            options.onDelete = [remove = handlers.remove, item] { remove(item); };
        ContextRowMenu::Actions actions;
        // The edit action may outlive this widget, so it holds a pointer that turns null instead
        // of dangling.
        const QPointer<QWidget> owner(this);
        actions.edit = [owner, uuid = context->uuid] {
            EditorRequest request;
            request.objectType = QVObjectType::context;
            request.uuid = uuid;
            ListRowActions::showEditor(owner, request);
        };
        // The menu reuses the row's own favourite and delete actions, so both ways do the same.
        // These assignments must follow the two checks above, and the entries must be built before
        // `options` is moved into the factory.
        actions.toggleFavorite = options.onFavorite;
        actions.copy = ListRowActions::copyAction(this, *context);
        actions.remove = options.onDelete;
        options.contextMenuEntries = ContextRowMenu::entries(*context, actions);
        return ListItemsFactory::context(context, false, std::move(options));
    }
    // An item of another type still gets an empty widget, so the list has something to place in
    // that row.
    qWarning("The context lists show only contexts, projects and tasks");
    return new QWidget;
}

QWidget *ContextsBody::buildPlaceholder()
{
    // The widget goes to the page that asked for it; the member merely watches it for
    // placeholder().
    m_placeholder = new ListPlaceholder(translate(QStringLiteral("contexts_title")),
                                        translate(QStringLiteral("context_placeholder")),
                                        MethodLinks::article(QStringLiteral("contexts")),
                                        DesktopIcon::ofGlyph(IconHelper::contextIconBy(QString()).unicode()));
    return m_placeholder;
}

// Null until the list has first built a header, and again once that header is deleted.
ListHeader *ContextsBody::header() const
{
    return m_header;
}

InspectorToggleButton *ContextsBody::inspectorButton() const
{
    return m_button;
}

ListPlaceholder *ContextsBody::placeholder() const
{
    return m_placeholder;
}
