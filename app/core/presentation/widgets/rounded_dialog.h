#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <optional>

// The card of a dialog: corner radius 24, the theme's dialog background unless given, the child in
// a box of the width.
class RoundedDialog : public QWidget
{
    Q_OBJECT

public:
    RoundedDialog(int width, QWidget *child, std::optional<QColor> background = std::nullopt,
                  QWidget *parent = nullptr);

    QColor background() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> m_background;
};
