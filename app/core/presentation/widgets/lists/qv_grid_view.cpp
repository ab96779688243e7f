/*
 * Puts a single grid sliver in a scrolling area, wraps that in the pull-to-refresh indicator and
 * swaps the whole for an empty view when there are no items. setList fills the sliver first and
 * calls switchContent when emptiness has changed. The empty view is built from the builders at the
 * moment of the switch, so the setters of those it uses run the switch again while it shows. The
 * grid lives as long as the view; the empty content is made anew for each switch to empty.
 */
#include "core/presentation/widgets/lists/qv_grid_view.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/lists/list_content_switch.h"
#include "core/presentation/widgets/lists/qv_refresh_indicator.h"

#include <QtCore/QTimer>

namespace {

// The light theme's background of a block; the dark theme has none.
QColor blockBackground(bool dark)
{
    return dark ? QColor(Qt::transparent) : QColor::fromRgba(0xFFEEEEEE);
}

} // namespace

SectionedGridView::SectionedGridView(QWidget *parent)
    : SliverScrollView(parent)
{
    GridSliver::Style style;
    style.tileExtent = tileExtent;
    style.spacing = spacing;
    style.horizontalPadding = horizontalPadding;
    // The window's width counts, not the width passed in: 1000 / 165 gives 6 columns.
    style.columns = [this](int) { return window()->width() / tileExtent; };
    style.rule = SectionedGridModel::ColumnRule::upToTileCount;
    style.blockOfColumnWidth = true;
    style.radius = cornerRadius;
    style.background = [this] { return blockBackground(ThemeHolder::of(this).isDark()); };
    m_grid = new GridSliver(std::move(style), this);
    addSliver(m_grid);
    // The background colour is read through a callback, so the rows are rebuilt for a new theme to
    // show.
    ThemeHolder::follow(this, [this] { m_grid->rebuildRows(); });
}

SectionedGridView::~SectionedGridView() = default;

int SectionedGridView::getChildCount(const QList<ListSection> &sections, int itemCount, int sectionPosition)
{
    return SectionedGridModel::childCount(sections, itemCount, sectionPosition);
}

QVGridView::QVGridView(QWidget *parent)
    : QWidget(parent)
    , m_body(new SectionedGridView)
    , m_refresh(new QVRefreshIndicator(m_body, this))
{
    m_refresh->hide();
    switchContent(true);
}

QVGridView::~QVGridView() = default;

void QVGridView::setEmptyViewBuilder(EmptyViewBuilder builder)
{
    m_emptyViewBuilder = std::move(builder);
    if (m_showingEmpty)
        switchContent(true);
}

void QVGridView::setHeaderBuilder(GridSliver::HeaderBuilder builder)
{
    // Copied before the move below, because the empty view calls the same builder for its own
    // header.
    m_headerBuilder = builder;
    m_body->grid()->setHeaderBuilder(std::move(builder));
    if (m_showingEmpty)
        switchContent(true);
}

void QVGridView::setSectionHeaderBuilder(GridSliver::SectionHeaderBuilder builder)
{
    m_body->grid()->setSectionHeaderBuilder(std::move(builder));
}

void QVGridView::setTileBuilder(GridSliver::TileBuilder builder)
{
    m_body->grid()->setTileBuilder(std::move(builder));
}

void QVGridView::setList(const QList<ListSection> &sections, const QList<ListItemRef> &items)
{
    m_body->grid()->setContent(items, sections);
    if (items.isEmpty() != m_showingEmpty) {
        // Reset while the grid is still hidden, so that it does not come back at an old scroll
        // position.
        if (!items.isEmpty())
            m_body->setScrollOffset(0);
        switchContent(items.isEmpty());
    }
}

void QVGridView::switchContent(bool empty)
{
    // Compared before m_showingEmpty is overwritten; a rebuild of the empty view while it already
    // shows is therefore never faded.
    const bool animate = isVisible() && empty != m_showingEmpty;
    QWidget *outgoing = empty ? static_cast<QWidget *>(m_refresh) : m_emptyContent.data();
    m_showingEmpty = empty;
    QWidget *incoming = m_refresh;
    if (empty) {
        if (m_emptyContent)
            m_emptyContent->deleteLater();
        QWidget *header = m_headerBuilder ? m_headerBuilder() : nullptr;
        QWidget *emptyView = m_emptyViewBuilder ? m_emptyViewBuilder() : nullptr;
        m_emptyContent = ListContentSwitch::buildEmptyContent(this, header, emptyView, emptyViewSpacing);
        incoming = m_emptyContent;
    }
    incoming->setGeometry(rect());
    incoming->show();
    incoming->raise();
    if (animate)
        ListContentSwitch::crossFade(incoming, outgoing, fadeDurationMs);
    else if (outgoing && outgoing != incoming)
        outgoing->hide();
    if (!empty && m_emptyContent) {
        // The member is cleared at once, so a return to empty within the 450 ms builds new content
        // instead of reusing a widget about to go. The guarded pointer covers its earlier
        // deletion.
        QPointer<QWidget> gone = m_emptyContent;
        m_emptyContent = nullptr;
        QTimer::singleShot(animate ? fadeDurationMs + 50 : 0, this, [gone] {
            if (gone)
                gone->deleteLater();
        });
    }
}

void QVGridView::resizeEvent(QResizeEvent *event)
{
    // There is no layout: both children are sized by hand, including the hidden one.
    QWidget::resizeEvent(event);
    m_refresh->setGeometry(rect());
    if (m_emptyContent)
        m_emptyContent->setGeometry(rect());
}
