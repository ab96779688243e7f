/*
 * Fills a plain rectangle, lays the content inside the border's margins and covers both with a
 * transparent-to-mouse child that paints the border and corners. The content itself is never
 * clipped, so the look depends on that child staying on top and matching the panel's size.
 */
#include "core/presentation/widgets/rounded_panel.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>

// Drawn over the content: the border ring and the area outside the rounded corners, so that the
// content looks clipped to the panel's shape.
class RoundedPanel::Corners : public QWidget
{
public:
    explicit Corners(RoundedPanel *panel)
        : QWidget(panel)
        , m_panel(panel)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        QPainterPath everything;
        everything.addRect(box);
        QPainterPath inner;
        // Taking the border off the radius (24 - 10 = 14) keeps both curves around the same
        // centre, so the ring is equally wide in the corners.
        const qreal innerRadius = radius - borderWidth;
        inner.addRoundedRect(box.adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth), innerRadius,
                             innerRadius);
        // This also colours the tips outside the outer curve; the second fill has to come after it
        // to paint them over with the colour behind the panel.
        painter.fillPath(everything.subtracted(inner), m_panel->borderColor());
        QPainterPath outer;
        outer.addRoundedRect(box, radius, radius);
        const QWidget *backdrop = m_panel->parentWidget();
        const QColor behind = backdrop ? backdrop->palette().color(QPalette::Window)
                                       : ThemeHolder::of(m_panel).scaffoldBackgroundColor;
        painter.fillPath(everything.subtracted(outer), behind);
    }

private:
    RoundedPanel *m_panel;
};

RoundedPanel::RoundedPanel(QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_corners(new Corners(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(borderWidth, borderWidth, borderWidth, borderWidth);
    layout->addWidget(content);
    // The content became a child after the corners were made and so lies above them until this
    // call.
    m_corners->raise();
    ThemeHolder::follow(this, [this] {
        update();
        m_corners->update();
    });
}

QColor RoundedPanel::fillColor() const
{
    return ui::themed(this, 0xFF2C2D2F, 0xFFFFFFFF);
}

QColor RoundedPanel::borderColor() const
{
    return ui::themed(this, 0xFF1E2022, 0xFFEEEEEE);
}

void RoundedPanel::resizeEvent(QResizeEvent *)
{
    m_corners->setGeometry(rect());
    m_corners->raise();
}

void RoundedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), fillColor());
}
