/*
 * Draws a centred row of equally spaced dots and turns a mouse release near one of them into a
 * signal with its index. Painting and hit testing both take their positions from dotCenter(), so
 * the picture and the click areas stay aligned. A click does not move the ring; that takes a call
 * to setCurrent().
 */
#include "features/onboarding/page_dots.h"

#include "features/onboarding/onboarding_style.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace {
constexpr int dot = 9;
constexpr int pitch = 24;
constexpr int dotRing = 5;
} // namespace

PageDots::PageDots(int count, QWidget *parent)
    : QWidget(parent)
    , m_count(count)
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(pitch + 8);
}

void PageDots::setCurrent(int index)
{
    m_current = index;
    update();
}

QPoint PageDots::dotCenter(int index) const
{
    // With a width of 200 and three dots, left is (200 - 72) / 2 = 64 and the centres lie at 76,
    // 100 and 124.
    const int left = (width() - m_count * pitch) / 2;
    return { left + index * pitch + pitch / 2, height() / 2 };
}

QSize PageDots::sizeHint() const
{
    return { m_count * pitch, pitch + 8 };
}

void PageDots::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = QColor::fromRgba(OnboardingStyle::accent);
    for (int index = 0; index < m_count; ++index) {
        const QPointF center = dotCenter(index);
        if (index == m_current) {
            // A circle with a 5-wide accent border around the dot's place.
            const qreal radius = (dot + dotRing) / 2.0;
            painter.setPen(QPen(accent, dotRing));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(center, radius, radius);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xBDBDBD));
            painter.drawEllipse(center, dot / 2.0, dot / 2.0);
        }
    }
}

void PageDots::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    for (int index = 0; index < m_count; ++index) {
        // Neighbours are 24 apart, so a point midway is 12 from both and goes to the lower index.
        if ((at - dotCenter(index)).manhattanLength() <= pitch / 2) {
            Q_EMIT dotClicked(index);
            return;
        }
    }
}
