/*
 * Paints seven weekday cells by hand and turns clicks and keys into add or remove requests.
 * Weekdays are numbered 1 to 7 throughout, and `cellRect` is the shared geometry for painting and
 * hit testing. `tap` leaves `m_weekdays` alone: it emits a signal, and the cells change once the
 * owner answers with `setWeekdays`. `m_focused` is the keyboard position, moved by arrows and by
 * completed clicks.
 */
#include "features/edit/task/weekday_selector.h"

#include "core/common/localization/localization.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/edit/task/text_focus.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

WeekdaySelector::WeekdaySelector(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void WeekdaySelector::setWeekdays(const QList<int> &weekdays)
{
    if (weekdays == m_weekdays)
        return;
    m_weekdays = weekdays;
    update();
}

QStringList WeekdaySelector::labels() const
{
    const QLocale locale(Localization::locale());
    QStringList names;
    // `QLocale` counts days from 1 for Monday to 7 for Sunday, so the name of weekday n sits at
    // index n - 1 of the list.
    for (int weekday = 1; weekday <= 7; ++weekday)
        names.append(locale.dayName(weekday, QLocale::ShortFormat));
    return names;
}

QRect WeekdaySelector::cellRect(int weekday) const
{
    // Both edges are computed from the full width, so rounding leaves no gap and the last cell
    // ends at the right border. At width 300 the edges are 0, 42, 85, 128, 171, 214, 257 and 300.
    const int left = (weekday - 1) * width() / 7;
    const int right = weekday * width() / 7;
    return QRect(left, 0, right - left, height());
}

QSize WeekdaySelector::sizeHint() const
{
    return QSize(7 * 44, rowHeight);
}

int WeekdaySelector::weekdayAt(const QPoint &position) const
{
    for (int weekday = 1; weekday <= 7; ++weekday)
        if (cellRect(weekday).contains(position))
            return weekday;
    // Zero means no cell, which `mouseReleaseEvent` and `tap` both reject.
    return 0;
}

void WeekdaySelector::tap(int weekday)
{
    if (weekday < 1 || weekday > 7)
        return;
    releaseTextFocus();
    if (m_weekdays.contains(weekday))
        Q_EMIT weekdayRemoved(weekday);
    else
        Q_EMIT weekdayAdded(weekday);
}

void WeekdaySelector::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = ui::appColors(this).accentColor;
    const QColor text = palette().color(QPalette::WindowText);
    const QColor divider = ui::withAlpha(text, 60);
    const QStringList names = labels();
    painter.setFont(ui::font(14, 600));
    for (int weekday = 1; weekday <= 7; ++weekday) {
        const QRect cell = cellRect(weekday);
        const bool listed = m_weekdays.contains(weekday);
        if (listed)
            painter.fillRect(cell, accent);
        painter.setPen(listed ? QColor(Qt::white) : text);
        painter.drawText(cell, Qt::AlignCenter, names.value(weekday - 1));
        // `QRect::right` is the last pixel inside the cell, so the divider lies within it; the
        // seventh cell has none.
        if (weekday < 7)
            painter.fillRect(QRect(cell.right(), 0, 1, height()), divider);
    }
    if (hasFocus()) {
        QPen pen(m_weekdays.contains(m_focused) ? QColor(Qt::white) : accent, 2);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(cellRect(m_focused)).adjusted(3, 3, -3, -3), 6, 6);
    }
}

void WeekdaySelector::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = weekdayAt(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void WeekdaySelector::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = m_pressed;
    // Cleared on any release, so an old press cannot pair with a later one. A click counts only
    // when press and release hit the same cell.
    m_pressed = 0;
    if (event->button() == Qt::LeftButton && pressed != 0 &&
        weekdayAt(event->position().toPoint()) == pressed) {
        m_focused = pressed;
        update();
        tap(pressed);
    }
    QWidget::mouseReleaseEvent(event);
}

void WeekdaySelector::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        // The arrows wrap around: left from 1 goes to 7, right from 7 goes to 1.
        m_focused = m_focused > 1 ? m_focused - 1 : 7;
        update();
        return;
    case Qt::Key_Right:
        m_focused = m_focused < 7 ? m_focused + 1 : 1;
        update();
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key would otherwise switch the day on and off repeatedly; the repeats are still
        // consumed here.
        if (!event->isAutoRepeat())
            tap(m_focused);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void WeekdaySelector::changeEvent(QEvent *event)
{
    // Colours and day names are looked up during painting, so a repaint is enough to pick up a new
    // palette or language.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LanguageChange)
        update();
    QWidget::changeEvent(event);
}
