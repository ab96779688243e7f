/*
 * Places a single child widget, shifted right by an inset that depends on the level, without a
 * QLayout. setLevel and setContent store their value, place the child and announce the changed
 * size; a resize or a layout request leads to the same placement. The size queries add the inset
 * to the child's own figures, so a parent can reserve room for both.
 */
#include "core/presentation/animated_tree_view/indent.h"

#include "core/presentation/animated_tree_view/content_layout_size.h"

#include <QtCore/QEvent>

#include <algorithm>
#include <cmath>

Indent::Indent(QWidget *parent)
    : QWidget(parent)
{ }

Indent::~Indent() = default;

int Indent::insetFor(int level)
{
    // Level 3 gives 16 * (3 - 1) = 32; levels 0 and 1 both give 0.
    return int(std::lround(indentation * std::max(0, level - firstIndentedLevel)));
}

void Indent::setLevel(int level)
{
    if (m_level == level)
        return;
    m_level = level;
    placeContent();
    updateGeometry();
}

void Indent::setContent(QWidget *content)
{
    if (m_content == content)
        return;
    if (m_content) {
        // Deleted later: the old content may be the receiver of the event that replaced it.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    if (m_content) {
        // Reparenting hides a widget, so it has to be shown again afterwards.
        m_content->setParent(this);
        m_content->show();
    }
    placeContent();
    updateGeometry();
}

QSize Indent::sizeHint() const
{
    const QSize hint = m_content ? layoutHint(m_content) : QSize(0, 0);
    return { hint.width() + insetFor(m_level), hint.height() };
}

QSize Indent::minimumSizeHint() const
{
    const QSize hint = m_content ? m_content->minimumSizeHint() : QSize(0, 0);
    return { hint.width() + insetFor(m_level), hint.height() };
}

bool Indent::hasHeightForWidth() const
{
    return m_content && m_content->hasHeightForWidth();
}

int Indent::heightForWidth(int width) const
{
    if (!m_content)
        return 0;
    // The content wraps in what the inset leaves: at level 3 a width of 200 leaves 168.
    const int available = std::max(0, width - insetFor(m_level));
    return layoutHeightForWidth(m_content, available);
}

void Indent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeContent();
}

bool Indent::event(QEvent *event)
{
    // With no QLayout here, a change of the child's size hint is announced to this widget by this
    // event.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeContent();
    }
    return QWidget::event(event);
}

void Indent::placeContent()
{
    if (!m_content)
        return;
    const int inset = insetFor(m_level);
    m_content->setGeometry(inset, 0, std::max(0, width() - inset), height());
}
