/*
 * Declares a fixed-size icon widget whose icon and colour can be replaced later, each through a
 * setter that schedules a repaint, while its icon size and box are set once.
 */
#pragma once

#include "core/presentation/desktop/desktop_icons.h"

#include <QtWidgets/QWidget>

// Paints one chrome icon, centred in its box, in a colour.
class DesktopIconView : public QWidget
{
    Q_OBJECT

public:
    DesktopIconView(const DesktopIcon &icon, int iconSize, QSize boxSize, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    const QColor &color() const { return m_color; }
    void setIcon(const DesktopIcon &icon);

    QSize sizeHint() const override { return m_boxSize; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DesktopIcon m_icon;
    int m_iconSize;
    QSize m_boxSize;
    // An invalid colour until the first setColor.
    QColor m_color;
};
