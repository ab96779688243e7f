/*
 * Lays out the project's list page with its inspector panel and feeds both from the bloc. The
 * constructor gives the page callbacks that build header, rows and placeholder on demand, then
 * subscribes to the bloc and renders its present state. Each render stores the header data first,
 * because those callbacks read it later, and then passes sorting key and content to the page. The
 * widgets they build are remembered in guarded pointers, which turn null when the page destroys
 * them.
 */
#include "features/lists/project/project_body.h"

#include "core/common/localization/localization.h"
#include "core/presentation/desktop/d_inspector_bar.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/widgets/list_header.h"
#include "core/presentation/widgets/list_section_header.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "features/lists/common/glyph_icon.h"
#include "features/lists/common/inspector_toggle_button.h"
#include "features/lists/common/list_inspector_panel.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/list_placeholder.h"
#include "features/lists/common/list_row_builder.h"
#include "features/lists/common/method_links.h"
#include "features/lists/project/project_bloc.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QHBoxLayout>

namespace {

constexpr int headerIconSize = 28;

} // namespace

ProjectBody::ProjectBody(ProjectBloc *bloc, AppBloc *appBloc, QPointer<NavigationBloc> navigation,
                         QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
{
    ListPage::Options options;
    options.appBloc = appBloc;
    options.orderSaver = bloc ? bloc->orderSaver() : nullptr;
    options.sortingListType = QVSortingListType::project;
    options.isReorderable = true;
    // Every row may be dragged, whatever its uuid or type.
    options.canDrag = [](const QString &, QVObjectType) { return true; };
    options.sectionHeaderBuilder = [](const ListSection &section, int) {
        return new ListSectionHeader(section.title);
    };
    options.itemBuilder = [this](const ListItemRef &item, int) { return buildRow(item); };
    options.placeholderBuilder = [this] { return buildPlaceholder(); };
    options.onReload = [this] {
        // The bloc is held by a guarded pointer because the body does not own it; a reload after
        // it is gone does nothing.
        if (m_bloc)
            m_bloc->add(ProjectsRequestDataEvent {});
    };
    m_page = new ListPage(std::move(options), this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch of 1 gives the list the width that the panel does not take.
    layout->addWidget(m_page, 1);

    // The project's panel is there whenever it is switched on, also before the project is read.
    m_inspector = new ListInspectorPanel(DInspectorBarType::project, layout, std::move(navigation), 0);
    m_inspector->setObjectPresent(true);
    bloc->listen(this, [this](const ProjectState &state) { render(state); });
    // The subscription reports later states, so the one already present is drawn by hand.
    render(bloc->state());
}

ListHeader *ProjectBody::header() const
{
    return m_header;
}

InspectorToggleButton *ProjectBody::inspectorButton() const
{
    return m_button;
}

ListPlaceholder *ProjectBody::placeholder() const
{
    return m_placeholder;
}

DInspectorBar *ProjectBody::inspectorBar() const
{
    return m_inspector->bar();
}

bool ProjectBody::isInspectorShown() const
{
    // Answers from the panel's switch, not from the visibility of the bar.
    return m_inspector->isSwitchedOn();
}

void ProjectBody::toggleInspector()
{
    m_inspector->toggle();
}

void ProjectBody::render(const ProjectState &state)
{
    // The header row is rebuilt only when what it shows changed: rebuilding it re-realises the
    // visible rows.
    const std::shared_ptr<const ProjectItemInfo> &info = state.projectInfo;
    // This must run before m_headerInfo is overwritten, as it compares the old row with the new
    // one. Going from no project to a stored one differs in the first test; a changed title
    // differs in the second; a changed memo alone rebuilds nothing.
    const bool headerChanged = (info != nullptr) != m_hasHeader ||
        (info && m_headerInfo &&
         (info->title != m_headerInfo->title || info->isFavorite != m_headerInfo->isFavorite ||
          info->iconId != m_headerInfo->iconId || info->uuid != m_headerInfo->uuid));
    // Stored even when the header is kept, so that the next header or placeholder is built from
    // the latest row.
    m_headerInfo = info;
    if (headerChanged) {
        m_hasHeader = info != nullptr;
        // An empty builder takes the header away when the project is no longer stored.
        m_page->listView()->setHeaderBuilder(
            info ? QVListView::HeaderBuilder([this] { return buildHeader(); }) : QVListView::HeaderBuilder());
    }
    // No stored order while the project is not stored.
    m_page->setSortingKey(QVSortingListType::project,
                          info ? std::optional<QString>(info->uuid) : std::optional<QString>());
    m_page->setContent(state.isLoading, state.sections, state.items);
}

QWidget *ProjectBody::buildHeader()
{
    // The page may call the builder when no project is held, and it still gets a widget.
    if (!m_headerInfo)
        return new QWidget;
    // Each header gets a new button from the panel, and m_button follows to the latest one.
    auto *button = m_inspector->makeButton();
    m_button = button;
    // The colour is read when the header is built, so an existing icon keeps the colour it was
    // made with.
    const QColor iconColor = QGuiApplication::palette().color(QPalette::WindowText);
    m_header =
        new ListHeader(m_headerInfo->title,
                       glyphIcon(IconHelper::projectIconBy(m_headerInfo->iconId), iconColor, headerIconSize),
                       m_headerInfo->isFavorite, button);
    return m_header;
}

QWidget *ProjectBody::buildRow(const ListItemRef &item)
{
    auto task = std::dynamic_pointer_cast<const TaskItemInfo>(item);
    // A row of another type is logged and shown as an empty widget, so the builder still returns
    // one widget per item.
    if (!task) {
        qWarning("The project list shows only tasks");
        return new QWidget;
    }
    // Without a bloc the row is still drawn, with default handlers.
    const ListRowHandlers handlers = m_bloc ? m_bloc->rowHandlers() : ListRowHandlers {};
    return ListRowBuilder::task(this, task, handlers, { .hideParent = true, .archivedRowsInert = true });
}

QWidget *ProjectBody::buildPlaceholder()
{
    // The project with this fixed uuid has its own title and hint. While no project is held, the
    // general texts are used.
    const bool oneStep = m_headerInfo && m_headerInfo->uuid == u"1_step_actions";
    m_placeholder = new ListPlaceholder(
        translate(oneStep ? QStringLiteral("one_step_actions") : QStringLiteral("project_title")),
        translate(oneStep ? QStringLiteral("one_step_actions_placeholder")
                          : QStringLiteral("project_placeholder")),
        MethodLinks::article(QStringLiteral("projects-how-to")), DesktopIcon::of(DesktopIcons::gridView));
    return m_placeholder;
}
