#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <optional>

// The frame of the floating pickers: corner radius 24 with the child clipped to it, a thin black
// border in the dark theme, one soft shadow.
class RoundedPopup : public QWidget
{
    Q_OBJECT

public:
    RoundedPopup(int width, std::optional<int> height, QWidget *child,
                 std::optional<QColor> background = std::nullopt, QWidget *parent = nullptr);

    QColor background() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTheme();

    std::optional<QColor> m_background;
};
