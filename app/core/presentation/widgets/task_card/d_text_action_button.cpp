/*
 * Draws a clickable row with a glyph and a one-line title, and runs the given callback when it is
 * clicked. Mouse, Space and Enter all end in the clicked signal of QAbstractButton, so the
 * callback has a single way in. Hover, press and focus are read afresh at every paint, so a change
 * of state or theme needs only a repaint.
 */
#include "core/presentation/widgets/task_card/d_text_action_button.h"

#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/theme/theme_holder.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {

constexpr int rowHeight = 44;
constexpr int glyphSize = 18;
constexpr int buttonPadding = 14;

} // namespace

DTextActionButton::DTextActionButton(QString title, QChar glyph, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
{
    setText(std::move(title));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // An empty function is left unconnected, because calling one would throw
    // std::bad_function_call.
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    ThemeHolder::follow(this, [this] { update(); });
}

QSize DTextActionButton::sizeHint() const
{
    // The three paddings stand for the left edge, the gap and the right edge: a title 100 pixels
    // wide asks for 100 + 18 + 42 = 160 by 44.
    return QSize(fontMetrics().horizontalAdvance(text()) + glyphSize + buttonPadding * 3, rowHeight);
}

void DTextActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colors = palette();
    // Half a pixel in on each side centres the 1-pixel outline on whole pixels and keeps it inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = colors.color(QPalette::Base);
    if (m_hovered || isDown())
        fill = colors.color(QPalette::AlternateBase);
    QPainterPath path;
    path.addRoundedRect(box, 12, 12);
    painter.fillPath(path, fill);
    painter.setPen(QPen(hasFocus() ? colors.color(QPalette::Highlight) : colors.color(QPalette::Mid), 1));
    painter.drawPath(path);

    const QColor ink = isEnabled() ? colors.color(QPalette::WindowText)
                                   : colors.color(QPalette::Disabled, QPalette::WindowText);
    painter.setFont(IconHelper::iconFont(glyphSize));
    painter.setPen(ink);
    const QRect glyphRect(buttonPadding, 0, glyphSize + 2, height());
    painter.drawText(glyphRect, Qt::AlignCenter, QString(m_glyph));
    painter.setFont(font());
    // QRect::right() is left + width - 1, here 14 + 20 - 1 = 33, so the title starts at 33 + 7 + 4
    // = 44. In a button 200 wide it gets 200 - 33 - 28 = 139 pixels, and a longer title is elided.
    const QRect textRect(glyphRect.right() + buttonPadding / 2 + 4, 0,
                         width() - glyphRect.right() - buttonPadding * 2, height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}

void DTextActionButton::keyPressEvent(QKeyEvent *event)
{
    // Enter clicks at once on the press, and click() does nothing while the button is disabled.
    // Space goes on to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void DTextActionButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DTextActionButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
