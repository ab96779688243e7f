/*
 * Draws a fixed-size button whose folder icon is painted from lines instead of loaded from an
 * asset. The constructor sets up the size, the texts and the click callback, and `paintEvent`
 * derives the colours from the current mode and button state each time.
 */
#include "features/lists/files/new_folder_button.h"

#include "core/common/localization/localization.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/shared/edit/edit_style.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

NewFolderButton::NewFolderButton(std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent)
{
    setFixedSize(56, 40);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(translate(QStringLiteral("file_folder.new")));
    setToolTip(translate(QStringLiteral("file_folder.new")));
    // Calling an empty `std::function` throws, so a button made without a callback ignores its
    // clicks.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

void NewFolderButton::paintEvent(QPaintEvent *)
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
    // The inset of one pixel keeps the 1.5 pixel focus outline from being cut off at the widget's
    // edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);

    // A folder outline with a plus on it.
    const QColor ink = ui::appColors(this).accentColor;
    // Centres a drawing area of 22 by 18: in a 56 by 40 button it starts at (17, 11).
    const QPointF origin(width() / 2.0 - 11, height() / 2.0 - 9);
    QPainterPath folder;
    folder.moveTo(origin + QPointF(0, 2));
    folder.lineTo(origin + QPointF(8, 2));
    folder.lineTo(origin + QPointF(10, 5));
    folder.lineTo(origin + QPointF(22, 5));
    folder.lineTo(origin + QPointF(22, 18));
    folder.lineTo(origin + QPointF(0, 18));
    folder.closeSubpath();
    painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(folder);
    const QPointF centre = origin + QPointF(11, 11.5);
    painter.drawLine(centre - QPointF(3.5, 0), centre + QPointF(3.5, 0));
    painter.drawLine(centre - QPointF(0, 3.5), centre + QPointF(0, 3.5));
}
