/*
 * Draws the largest circle that fits inside the margin and centres the optional child on it. The
 * options are fixed at construction; the colour can change later and triggers a repaint. The
 * margin counts twice in a fixed size and is applied again in the layout and in painting, so all
 * three must agree.
 */
#include "core/presentation/widgets/circle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGraphicsDropShadowEffect>

Circle::Circle(QColor color, const CircleOptions &options, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_options(options)
    , m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(options.margin, options.margin, options.margin, options.margin);
    if (child)
        layout->addWidget(child, 0, Qt::AlignCenter);
    // The diameter leaves out the margin: 40 with a margin of 4 makes a widget of 48 x 48.
    if (options.diameter)
        setFixedSize(*options.diameter + 2 * options.margin, *options.diameter + 2 * options.margin);
    if (options.shadow) {
        auto *effect = new QGraphicsDropShadowEffect(this);
        effect->setColor(options.shadow->color);
        effect->setOffset(options.shadow->offset);
        effect->setBlurRadius(options.shadow->blurRadius);
        setGraphicsEffect(effect);
    }
}

void Circle::setColor(QColor color)
{
    m_color = color;
    update();
}

void Circle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int margin = m_options.margin;
    QRectF box = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    // In a widget of 60 x 40 with margin 4 the room is 52 x 32, so the circle is 32 across.
    const qreal side = std::min(box.width(), box.height());
    box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    if (m_options.border) {
        // A pen is centred on its outline. Moving the outline in by half the width keeps the
        // border inside: a box of 40 with a border of 2 gets an outline of 38.
        const qreal half = m_options.border->width / 2;
        painter.setPen(QPen(m_options.border->color, m_options.border->width));
        box.adjust(half, half, -half, -half);
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(m_color);
    painter.drawEllipse(box);
}
