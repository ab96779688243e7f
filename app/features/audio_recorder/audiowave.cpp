/*
 * Paints sound levels as a row of rounded bars that scrolls to the left. A sample from the stream
 * goes to the front of the list as a magnitude and, while the widget is visible, restarts a 180 ms
 * animation whose steps repaint it. Painting works out each bar from its list index, the current
 * width and the animation's progress, so no geometry is stored.
 */
#include "features/audio_recorder/audiowave.h"

#include "core/presentation/widgets/ui_style.h"
#include "features/audio_recorder/audio_recorder.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int initialBars = 50;
constexpr double silence = 160.0;
constexpr double barWidth = 4.0;
constexpr double barGap = 2.0; // on either side
constexpr double slot = barWidth + 2 * barGap;

} // namespace

Audiowave::Audiowave(AudioLevelStream *stream, QWidget *parent)
    : QWidget(parent)
    , m_insertion(new QVariantAnimation(this))
{
    m_samples.fill(silence, initialBars);
    m_insertion->setStartValue(0.0);
    m_insertion->setEndValue(1.0);
    m_insertion->setDuration(180);
    connect(m_insertion, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    if (stream)
        connect(stream, &AudioLevelStream::sample, this, &Audiowave::addSample);
}

// Levels nearer zero are louder, so dividing by the magnitude makes them taller: -160 gives 4
// pixels, -20 gives 32, and -1 to 0 gives 640. The lower bound also rules out a division by zero.
double Audiowave::barHeight(double decibels)
{
    return 640.0 / std::clamp(std::abs(decibels), 1.0, silence);
}

void Audiowave::addSample(double decibels)
{
    m_samples.prepend(std::abs(decibels));
    // Only the bars that fit are kept (plus one that slides out during the animation).
    const int keep = std::max(initialBars, visibleBars() + 1);
    if (m_samples.size() > keep)
        m_samples.resize(keep);
    if (isVisible())
        m_insertion->start();
}

int Audiowave::visibleBars() const
{
    return int(std::ceil(width() / slot));
}

void Audiowave::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::appColors(this).accentColor);
    const bool animating = m_insertion->state() == QAbstractAnimation::Running;
    const double progress = animating ? m_insertion->currentValue().toDouble() : 1.0;
    // While a new bar comes in the row slides one slot to the left.
    const double shift = (1.0 - progress) * slot;
    const double middle = height() / 2.0;
    for (int i = 0; i < m_samples.size(); ++i) {
        // At width 400 and progress 1, bar 0 ends at 400 and bar 1 at 392; at progress 0 both lie
        // 8 pixels further right.
        const double right = width() - i * slot + shift;
        if (right < 0)
            break;
        double h = std::min(barHeight(m_samples.at(i)), double(height()));
        if (i == 0)
            h *= progress;
        const QRectF bar(right - barGap - barWidth, middle - h / 2, barWidth, std::max(h, 1.0));
        painter.drawRoundedRect(bar, barWidth / 2, barWidth / 2);
    }
}
