/*
 * Draws an add button that is as wide as its title needs. The constructor fixes the height and
 * font, `sizeHint` measures the title with that font, and `paintEvent` places the plus and the
 * text at fixed distances from the left edge.
 */
#include "features/lists/files/resource_type_button.h"

#include "core/presentation/widgets/ui_style.h"
#include "features/shared/edit/edit_style.h"

#include <QtGui/QPainter>

ResourceTypeButton::ResourceTypeButton(const QString &title, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(title);
    setObjectName(QStringLiteral("ResourceTypeButton"));
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(ui::font(14, 600));
    setFixedHeight(40);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

QSize ResourceTypeButton::sizeHint() const
{
    // The 56 pixels hold the plus and the margins. A title 100 pixels wide gives a button of 156,
    // whose text area in `paintEvent` is 112 wide and so fits the title.
    return { fontMetrics().horizontalAdvance(text()) + 56, 40 };
}

void ResourceTypeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background = editstyle::boxColor(ui::isDarkMode(this));
    if (isDown())
        background = background.darker(115);
    else if (underMouse())
        background = background.lighter(108);
    painter.setPen(hasFocus() ? QPen(ui::appColors(this).accentColor, 1.5) : Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    const QColor ink = ui::appColors(this).accentColor;
    painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    // With arms of 6 pixels the plus spans 16 to 28, which leaves 10 pixels before the text at 38.
    const QPointF centre(22, height() / 2.0);
    painter.drawLine(centre - QPointF(6, 0), centre + QPointF(6, 0));
    painter.drawLine(centre - QPointF(0, 6), centre + QPointF(0, 6));
    painter.setFont(font());
    painter.drawText(QRect(38, 0, width() - 44, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
