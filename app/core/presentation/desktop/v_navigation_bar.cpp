/*
 * Lays out a column of buttons on a rounded panel and paints both backgrounds by hand. Each button
 * takes its text, icon, tap action and selection from its data when built, and the selection stays
 * fixed afterwards. Backgrounds are painted by the parent widgets, so they lie beneath the icons,
 * labels and buttons, which are child widgets.
 */
#include "core/presentation/desktop/v_navigation_bar.h"

#include "core/presentation/desktop/desktop_icon_view.h"
#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/desktop/desktop_tap.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/tap_area.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {
// The outer margin is the gap around the painted panel; the inner space separates the panel's edge
// from the buttons.
constexpr int outerMargin = 8;
constexpr int innerSpace = 7;
} // namespace

NavButton::NavButton(const VNavBarButtonData &data, QWidget *parent)
    : QWidget(parent)
    , m_selected(data.isSelected)
{
    setFixedHeight(40);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 0, 12, 0);
    row->setSpacing(8);
    m_icon = new DesktopIconView(data.icon, 12, QSize(18, 18));
    row->addWidget(m_icon);
    m_title = new QLabel(data.title);
    m_title->setFont(DesktopStyle::font(14, 600));
    row->addWidget(m_title, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Clicks are handled by the tap area around the content, so the button needs no mouse handlers
    // of its own.
    layout->addWidget(makeTapArea(content, data.onTap));
    // Registered after the icon and title exist, because applyColors() uses both.
    ThemeHolder::follow(this, [this] { applyColors(); });
}

QColor NavButton::foreground() const
{
    return m_selected ? DesktopStyle::accent(this) : DesktopStyle::idleForeground(this);
}

void NavButton::applyColors()
{
    m_icon->setColor(foreground());
    // Starts from the label's own palette, so only the text colour changes.
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, foreground());
    m_title->setPalette(palette);
}

void NavButton::paintEvent(QPaintEvent *)
{
    if (!m_selected)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The radius is larger than half the height of 40, so Qt limits it vertically to 20 and the
    // ends have no straight edge.
    path.addRoundedRect(QRectF(rect()), 24, 24);
    painter.fillPath(path, DesktopStyle::faintAccent(this));
}

VNavigationBar::VNavigationBar(const QList<VNavBarButtonData> &buttons, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("VNavigationBar"));
    setFixedWidth(barWidth + outerMargin);
    auto *column = new QVBoxLayout(this);
    // The left margin is 8 + 7 and the right one 7, since the panel reaches the widget's right
    // edge. Of the width of 288, the buttons get 266.
    column->setContentsMargins(outerMargin + innerSpace, outerMargin + innerSpace, innerSpace,
                               outerMargin + innerSpace);
    column->setSpacing(8);
    for (const VNavBarButtonData &data : buttons) {
        // The layout makes the bar the parent and owner of each button; m_buttons only refers to
        // them, in the order of the data.
        auto *button = new NavButton(data);
        m_buttons.append(button);
        column->addWidget(button);
    }
    // Takes up the spare height, so the buttons stay together at the top.
    column->addStretch(1);
}

void VNavigationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // No inset on the right: 288 less 8 on the left leaves the panel exactly barWidth wide.
    path.addRoundedRect(QRectF(rect()).adjusted(outerMargin, outerMargin, 0, -outerMargin), 16, 16);
    painter.fillPath(path, DesktopStyle::barBackground(this));
}
