/*
 * Shows a transfer as a cloud that fills from the bottom, with an arrow or a percentage over it.
 * The indicator owns the state; its nested canvas keeps none of its own and reads it back through
 * the owner when refreshed or painted. A tap area wraps the canvas and carries both the click and
 * the spoken name. The choice made by overlay() drives the label, the arrow and that name, so the
 * three stay in step.
 */
#include "core/presentation/widgets/cloud_indicator.h"

#include "core/common/localization/localization.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/shrinking_label.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_icons.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>

class CloudIndicator::Canvas : public QWidget
{
public:
    explicit Canvas(CloudIndicator *owner)
        : m_owner(owner)
        , m_percentage(new ShrinkingLabel(QString(), TextStyle { .size = 14, .weight = 400 }, 6, this))
    {
        m_percentage->setPadding(5);
        // Mouse events pass through the digits to the canvas beneath.
        m_percentage->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The first call comes at once and replaces the style given above, which had no colour.
        // The style is set as a whole, so size and weight are repeated.
        ThemeHolder::follow(this, [this] {
            m_percentage->setTextStyle(
                TextStyle { .size = 14, .weight = 400, .color = ui::themed(this, 0xFFFFFFFF, 0xFFD8D8D8) });
        });
    }

    void refresh()
    {
        const bool percentage = m_owner->overlay() == Overlay::percentage;
        m_percentage->setVisible(percentage);
        m_percentage->setText(m_owner->percentageText());
        update();
    }

protected:
    void resizeEvent(QResizeEvent *) override { m_percentage->setGeometry(rect()); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QSizeF size = this->size();
        const QPainterPath path = cloudPath(size);
        const State &state = m_owner->state();
        // Without a progress value nothing is filled. The clip cuts the cloud to the part reached,
        // and restore() lifts it so that the outline is drawn whole.
        if (state.progress) {
            painter.save();
            painter.setClipRect(fillRect(size, *state.progress));
            painter.fillPath(path, QColor::fromRgba(0xFF66A1FF));
            painter.restore();
        }
        painter.setPen(QPen(QColor::fromRgba(0xFF8E8E93), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);

        const Overlay overlay = m_owner->overlay();
        // The label is a child widget and draws the digits itself.
        if (overlay == Overlay::percentage)
            return;
        const QRectF arrow(size.width() / 2 - 6, size.height() / 2 - 6, 12, 12);
        // Moving the origin to the arrow's centre and back makes the rotation turn the arrow in
        // place. 3.14 radians is about 179.9 degrees, so the upward icon points down.
        painter.translate(arrow.center());
        if (overlay == Overlay::downArrow)
            painter.rotate(3.14 * 180.0 / M_PI);
        painter.translate(-arrow.center());
        ui::paintIcon(painter, UiIcons::arrowUpward(), arrow, QColor::fromRgba(0xFF8B8B8B));
    }

private:
    CloudIndicator *m_owner;
    ShrinkingLabel *m_percentage;
};

CloudIndicator::CloudIndicator(int size, const State &state, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_canvas(new Canvas(this))
    , m_tapArea(new TapArea(m_canvas))
{
    setFixedSize(size, size);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tapArea);
    if (onTap) {
        m_tapArea->setOnTap(std::move(onTap));
        m_tapArea->setHitTestBehavior(HitTestBehavior::opaque);
        m_tapArea->setMouseCursor(Qt::PointingHandCursor);
    }
    // The canvas and the name are brought up to date here because setState does nothing for a
    // state equal to the current one.
    m_canvas->refresh();
    refreshAccessibleName();
}

void CloudIndicator::setState(const State &state)
{
    if (m_state == state)
        return;
    // The new state must be stored first, since the two refreshes below read it.
    m_state = state;
    m_canvas->refresh();
    refreshAccessibleName();
}

QString CloudIndicator::accessibleText() const
{
    switch (overlay()) {
    case Overlay::upArrow:
        return translate(QStringLiteral("a11y_cloud_upload"));
    case Overlay::downArrow:
        return translate(QStringLiteral("a11y_cloud_download"));
    case Overlay::percentage:
        break;
    }
    return translate(QStringLiteral("a11y_cloud_progress"),
                     { { QStringLiteral("percent"), percentageText() } });
}

void CloudIndicator::refreshAccessibleName()
{
    // The drawing says it all; screen readers are told in words (its tap area is the stop for Tab).
    m_tapArea->setAccessibleName(accessibleText());
}

CloudIndicator::Overlay CloudIndicator::overlay() const
{
    // Upload wins over showProgress: a state with both set shows the up arrow, and the percentage
    // appears for downloads alone.
    if (m_state.upload)
        return Overlay::upArrow;
    if (m_state.showProgress)
        return Overlay::percentage;
    return Overlay::downArrow;
}

QString CloudIndicator::percentageText() const
{
    // The cast cuts off the fraction, so 0.456 gives 45 and 0.999 gives 99. A missing progress
    // gives 0.
    return QString::number(static_cast<int>(m_state.progress.value_or(0.0) * 100));
}

// The points are fractions of the size, so the cloud scales with the widget. The path runs from
// the bottom left up the left bulge, over the top and down the right bulge. The control points at
// -0.05 and 1.05 lie outside, but the curves stay within, at about 0.016 and 0.989 of the width.
QPainterPath CloudIndicator::cloudPath(const QSizeF &size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath path;
    path.moveTo(0.2 * w, 0.83 * h);
    path.cubicTo(-0.05 * w, 0.75 * h, -0.05 * w, 0.4 * h, 0.23 * w, 0.33 * h);
    path.quadTo(0.3 * w, 0.13 * h, 0.55 * w, 0.16 * h);
    path.quadTo(0.75 * w, 0.2 * h, 0.81 * w, 0.42 * h);
    path.cubicTo(1.05 * w, 0.47 * h, 1.05 * w, 0.8 * h, 0.8 * w, 0.83 * h);
    path.lineTo(0.2 * w, 0.83 * h);
    path.closeSubpath();
    return path;
}

// A rectangle as tall as the widget slides up as progress grows. At 0.25 and height 40 it spans 30
// to 70, of which the lowest 10 pixels lie in the widget; at 1 it covers the widget exactly.
QRectF CloudIndicator::fillRect(const QSizeF &size, double progress)
{
    const qreal h = size.height();
    return QRectF(QPointF(0, (1 - progress) * h), QPointF(size.width(), (2 - progress) * h));
}
