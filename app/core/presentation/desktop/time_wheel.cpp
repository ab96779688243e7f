/*
 * Draws a column of values around the current index and turns user input into index changes. The
 * mouse wheel, clicks and the Up and Down keys all end in turn(), which limits the new index,
 * repaints and then calls the callback. An input that leaves the index unchanged, such as turning
 * past an end, neither repaints nor reports.
 */
#include "core/presentation/desktop/time_wheel.h"

#include "core/presentation/theme/theme_holder.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>

// The upper bound is held at 0 or more, so an empty list gives index 0 and std::clamp keeps a
// valid range.
TimeWheel::TimeWheel(QStringList values, int currentIndex, std::function<void(int)> onChanged,
                     QWidget *parent)
    : QWidget(parent)
    , m_values(std::move(values))
    , m_current(std::clamp(currentIndex, 0, std::max(0, static_cast<int>(m_values.size()) - 1)))
    , m_onChanged(std::move(onChanged))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void TimeWheel::turn(int steps)
{
    const int next = std::clamp(m_current + steps, 0, std::max(0, static_cast<int>(m_values.size()) - 1));
    if (next == m_current)
        return;
    // The index is stored before the callback runs, because a callback may read currentIndex() and
    // must see the new value.
    m_current = next;
    update();
    if (m_onChanged)
        m_onChanged(m_current);
}

void TimeWheel::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta != 0)
        turn(delta > 0 ? -1 : 1); // turning the wheel up shows the earlier values
    event->accept();
}

void TimeWheel::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    // Rounds the distance from the middle to whole rows. With a height of 180, a click at y = 130
    // gives 40 / 36 + 0.5 = 1.61, so offset 1; floor keeps this correct above the middle too.
    const int offset =
        static_cast<int>(std::floor((event->position().y() - height() / 2.0) / rowHeight + 0.5));
    turn(offset);
    event->accept();
}

void TimeWheel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up)
        turn(-1);
    else if (event->key() == Qt::Key_Down)
        turn(1);
    else
        QWidget::keyPressEvent(event);
}

void TimeWheel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ThemeHolder::of(this).isDark();
    const qreal middle = height() / 2.0;
    const QRectF band(2, middle - rowHeight / 2.0, width() - 4, rowHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(dark ? 0xFF2C2F33 : 0xFFEFEFF0));
    painter.drawRoundedRect(band, 8, 8);
    if (hasFocus()) {
        painter.setPen(QPen(QColor::fromRgba(0xFF66A1FF), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(band.adjusted(1, 1, -1, -1), 7, 7);
    }
    QFont font = this->font();
    font.setPixelSize(20);
    const QColor text = dark ? QColor(Qt::white) : QColor::fromRgba(0xFF070707);
    // One row more than fits on each side, so partly visible rows are drawn: a height of 200 gives
    // 5 / 2 + 1 = 3.
    const int shown = height() / rowHeight / 2 + 1;
    for (int offset = -shown; offset <= shown; ++offset) {
        const int index = m_current + offset;
        if (index < 0 || index >= m_values.size())
            continue;
        QColor color = text;
        // Neighbours fade with distance: 0.55, 0.35, then 0.15 as the lower limit.
        color.setAlphaF(offset == 0 ? 1.0 : std::max(0.15, 0.55 - 0.2 * (std::abs(offset) - 1)));
        font.setWeight(offset == 0 ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QRectF(0, middle - rowHeight / 2.0 + offset * rowHeight, width(), rowHeight),
                         Qt::AlignCenter, m_values[index]);
    }
}
