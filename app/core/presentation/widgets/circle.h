/*
 * Gathers the optional parts of a drawn circle into plain structs and declares the widget that
 * keeps a copy of them.
 */
#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <optional>

struct CircleBorder
{
    QColor color;
    qreal width = 1;
};

struct CircleShadow
{
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;
};

// An optional left empty switches its part off: no fixed size, no border or no shadow.
struct CircleOptions
{
    std::optional<int> diameter;
    int margin = 0;
    std::optional<CircleBorder> border;
    std::optional<CircleShadow> shadow;
};

// A filled circle with an optional border, shadow, margin and child in its centre.
class Circle : public QWidget
{
    Q_OBJECT

public:
    Circle(QColor color, const CircleOptions &options = {}, QWidget *child = nullptr,
           QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(QColor color);
    QWidget *child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    CircleOptions m_options;
    // Null when no child was given; otherwise the layout makes the circle its parent, which then
    // deletes it.
    QWidget *m_child;
};
