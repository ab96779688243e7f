/*
 * Places the hideable tree column and the branch's pages side by side over a rounded background.
 * The fill is painted here and the border belongs to a RoundedFrame, which gets the same radius
 * and right margin so that the two outlines match. A palette change sends a new border colour to
 * the frame.
 */
#include "internal/desktop/panel_container.h"

#include "core/presentation/desktop/d_navigation_bar.h"
#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/desktop/rounded_frame.h"
#include "core/presentation/navigation/branch_navigator.h"
#include "internal/desktop/hideable_nav_bar.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>

namespace {
constexpr qreal radius = 28;
constexpr int rightMargin = 8;
constexpr int borderWidth = 2;
} // namespace

PanelContainer::PanelContainer(BranchNavigator *navigator, DNavigationBarType type,
                               DNavigationBar::ContentBuilder navigationContent, NavigationBloc *navigation,
                               QWidget *parent)
    : QWidget(parent)
    , m_type(type)
    , m_treeColumn(new HideableNavBar(type, std::move(navigationContent), navigation))
    , m_navigator(navigator)
{
    setObjectName(QStringLiteral("PanelContainer"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, rightMargin, 0);
    row->setSpacing(0);
    row->addWidget(m_treeColumn);
    row->addWidget(navigator, 1);
    // Moving a widget to a new parent can leave it hidden, so the navigator is shown explicitly.
    navigator->show();
    m_frame = new RoundedFrame(this, radius, rightMargin);
    applyBorder();
}

QScrollBar *PanelContainer::dragAutoScrollBar() const
{
    DNavigationBar *bar = m_treeColumn->navigationBar();
    // Null while the tree column has no navigation bar, so callers must check the result.
    return bar ? bar->scrollBar() : nullptr;
}

void PanelContainer::applyBorder()
{
    // The dark theme keeps the 2-pixel width and makes the colour transparent.
    m_frame->setBorder(
        borderWidth, DesktopStyle::isDark(this) ? QColor(Qt::transparent) : DesktopStyle::panelBorder(this));
}

void PanelContainer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The fill stops short of the layout's right margin: a container 1000 wide is filled from 0 to
    // 992.
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, -rightMargin, 0), radius, radius);
    painter.fillPath(path, DesktopStyle::barBackground(this));
}

void PanelContainer::changeEvent(QEvent *event)
{
    // The frame stores its border colour and has to be told of a new one, while paintEvent() reads
    // the background afresh.
    if (event->type() == QEvent::PaletteChange)
        applyBorder();
    QWidget::changeEvent(event);
}
