/*
 * Stacks a painted icon box inside a tap area inside a fixed-size widget. The inner box does all
 * the painting and keeps the colour, so a colour change only goes to it and repaints it, while the
 * tap area around it runs the action.
 */
#include "core/presentation/widgets/qv_icon_button.h"

#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>

class QVIconButton::IconBox : public QWidget
{
public:
    IconBox(const QIcon &icon, QColor color, int iconSize, int padding,
            std::optional<BoxDecoration> decoration)
        : m_icon(icon)
        , m_color(color)
        , m_iconSize(iconSize)
        , m_decoration(decoration)
    {
        // Padding counts on both sides: an icon of 24 with padding 8 gives a box of 24 + 2 * 8 =
        // 40.
        setFixedSize(iconSize + 2 * padding, iconSize + 2 * padding);
    }

    void setColor(QColor color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_decoration) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_decoration->color);
            painter.drawRoundedRect(QRectF(rect()), m_decoration->radius, m_decoration->radius);
        }
        // Centring is done in floating point, so an odd difference between box and icon leaves
        // half a pixel on either side.
        const QRectF iconRect((width() - m_iconSize) / 2.0, (height() - m_iconSize) / 2.0, m_iconSize,
                              m_iconSize);
        ui::paintIcon(painter, m_icon, iconRect, m_color);
    }

private:
    QIcon m_icon;
    QColor m_color;
    int m_iconSize;
    std::optional<BoxDecoration> m_decoration;
};

// The box must be declared before the tap area in the class, because members are initialised in
// that order and the tap area wraps the box.
QVIconButton::QVIconButton(const QIcon &icon, QColor iconColor, int iconSize, int padding,
                           std::function<void()> action, std::optional<BoxDecoration> decoration,
                           QWidget *parent)
    : QWidget(parent)
    , m_box(new IconBox(icon, iconColor, iconSize, padding, decoration))
    , m_tapArea(new TapArea(m_box))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tapArea);
    m_tapArea->setOnTap(std::move(action));
    m_tapArea->setHitTestBehavior(HitTestBehavior::opaque);
    m_tapArea->setMouseCursor(Qt::PointingHandCursor);
    // The outer widget takes the box's size, so a layout cannot stretch it past the tappable
    // square.
    setFixedSize(m_box->size());
}

void QVIconButton::setIconColor(QColor color)
{
    m_box->setColor(color);
}
