/*
 * Holds the tree made by the given builder and paints a rounded panel behind it, with the same
 * insets for the layout and the painting so that the two line up.
 */
#include "core/presentation/desktop/d_navigation_bar.h"

#include "core/presentation/desktop/desktop_style.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

namespace {
constexpr int inset = 8;
constexpr qreal barRadius = 28;
constexpr int maxWidth = 280;
} // namespace

DNavigationBar::DNavigationBar(DNavigationBarType type, const ContentBuilder &content,
                               NavigationBloc *navigation, QWidget *parent)
    : QWidget(parent)
    , m_type(type)
{
    setObjectName(QStringLiteral("DNavigationBar"));
    // The column decides the width, at most 280.
    setMaximumWidth(maxWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(inset, inset, 0, inset);
    if (content) {
        // The builder may return null; the panel then stays empty and scrollBar() gives null.
        m_content = content(type, navigation);
        if (m_content)
            layout->addWidget(m_content);
    }
}

QScrollBar *DNavigationBar::scrollBar() const
{
    // Searches the tree at any depth, so the scroll area may be nested inside the content.
    auto *area = m_content ? m_content->findChild<QAbstractScrollArea *>() : nullptr;
    return area ? area->verticalScrollBar() : nullptr;
}

QRect DNavigationBar::panelRect() const
{
    return rect().adjusted(inset, inset, 0, -inset);
}

void DNavigationBar::paintEvent(QPaintEvent *)
{
    // At 8 pixels or less the left inset takes the whole width and no panel is left to paint.
    if (width() <= inset)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(panelRect()), barRadius, barRadius);
    painter.fillPath(path, DesktopStyle::panelBackground(this));
}
