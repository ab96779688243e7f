/*
 * Paints one calendar day from a few flags and reports clicks on it. The setters only store a
 * value and ask for a repaint; `paintEvent()` combines them in layers: band, then ring or filled
 * circle, then number, then marker. Mouse and accessibility presses both end in `clicked`, and
 * both are blocked while the day is not selectable.
 */
#include "features/lists/common/calendar_day_cell.h"

#include "core/common/localization/localization.h"
#include "core/presentation/accessibility/accessible_description.h"
#include "core/presentation/theme/theme_holder.h"

#include <QtCore/QLocale>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace {
constexpr QRgb outsideMonthText = 0xFFB1B1B1;
constexpr QRgb rejectedText = 0xFF5F6368;
constexpr int bandHeight = 32;
} // namespace

CalendarDayCell::CalendarDayCell(QDateTime day, int markerDiameter, QWidget *parent)
    : QWidget(parent)
    , m_day(std::move(day))
    , m_markerDiameter(markerDiameter)
{
    setCursor(Qt::PointingHandCursor);
    // The name and the states are given as functions, so they are worked out when asked for and
    // follow later changes of the flags and the locale.
    AccessibleDescription::describe(
        this,
        { .role = QAccessible::Button,
          .name =
              [this] { return QLocale(Localization::locale()).toString(m_day.date(), QLocale::LongFormat); },
          .selected = [this] { return m_selected; },
          .enabled = [this] { return m_selectable; },
          .press =
              [this] {
                  if (m_selectable)
                      Q_EMIT clicked(m_day);
              } });
}

void CalendarDayCell::setFlags(bool selected, bool outsideMonth)
{
    m_selected = selected;
    m_outsideMonth = outsideMonth;
    update();
}

void CalendarDayCell::setMarker(std::optional<QColor> color)
{
    m_marker = std::move(color);
    update();
}

void CalendarDayCell::setHovered(bool hovered)
{
    m_hovered = hovered;
    update();
}

void CalendarDayCell::setBand(std::optional<Band> band)
{
    m_band = band;
    update();
}

void CalendarDayCell::setSelectable(bool selectable)
{
    m_selectable = selectable;
    setCursor(selectable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void CalendarDayCell::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = ThemeHolder::of(this);
    const QColor accent = theme.appColors.accentColor;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Keeps room for the marker below the circle. A 48 x 48 cell with a marker of 6 gives min(48,
    // 40) - 14 + 6 = 32; a tiny cell ends at 0 instead of a negative size.
    const int side = qMax(0, qMin(width(), height() - m_markerDiameter - 2) - 7 * 2 + 6);
    const QRectF circle(QPointF((width() - side) / 2.0, 2), QSizeF(side, side));
    QColor text = m_outsideMonth ? QColor::fromRgba(outsideMonthText) : theme.appColors.contrastTextColor;
    if (m_band) {
        // Square where the band goes on into the next day, a half circle where it ends.
        const qreal top = circle.center().y() - bandHeight / 2.0;
        QRectF band(0, top, width(), bandHeight);
        QPainterPath path;
        path.addRoundedRect(band, bandHeight / 2.0, bandHeight / 2.0);
        // The band starts with both ends round, and a rectangle over one half squares the end that
        // is not rounded. A day in the middle of a range gets both halves and becomes a full
        // rectangle.
        QPainterPath square;
        if (!m_band->roundedLeft)
            square.addRect(band.adjusted(0, 0, -band.width() / 2, 0));
        if (!m_band->roundedRight)
            square.addRect(band.adjusted(band.width() / 2, 0, 0, 0));
        path = path.united(square);
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawPath(path);
        text = Qt::white;
    }
    // Comes after the band so that its grey replaces the band's white. The filled circle below
    // sets white once more, so a selected day stays readable on the accent colour.
    if (!m_selectable)
        text = QColor::fromRgba(rejectedText);
    // The ring replaces the filled circle, so a selected day loses its fill while a drag hovers
    // over it.
    if (m_hovered) {
        painter.setPen(QPen(accent, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
    } else if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawEllipse(circle);
        text = Qt::white;
    }

    QFont font = this->font();
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(circle, Qt::AlignCenter, QString::number(m_day.date().day()));

    if (m_marker) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*m_marker);
        const qreal x = (width() - m_markerDiameter) / 2.0;
        painter.drawEllipse(QRectF(x, circle.bottom() + 1, m_markerDiameter, m_markerDiameter));
    }
}

// The button must be released inside the cell, so a press can be called off by moving out before
// letting go.
void CalendarDayCell::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_selectable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked(m_day);
}
