#pragma once

#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <optional>

// The frame of the floating pickers: corner radius 24 with the child kept inside it, a thin black
// border in the dark theme, one soft shadow. The shadow is painted from a cached picture into room
// the frame keeps around its box (`shadowMargins`); the width and height given are the box's.
class RoundedPopup : public QWidget
{
    Q_OBJECT

public:
    RoundedPopup(int width, std::optional<int> height, QWidget *child,
                 std::optional<QColor> background = std::nullopt, QWidget *parent = nullptr);

    QColor background() const;
    // Another fill for the box; none for the theme's.
    void setBackground(std::optional<QColor> background);
    // The room around the box that the shadow takes.
    static QMargins shadowMargins();
    // The box inside the shadow's room.
    QRect boxRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTheme();

    std::optional<QColor> m_background;
    QWidget *m_clip;
};
