#pragma once

#include <QtWidgets/QWidget>

// The placeholder of a picture that cannot be shown: the outlined image icon, 40 % of the height.
class NoImageIcon : public QWidget
{
    Q_OBJECT

public:
    explicit NoImageIcon(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
