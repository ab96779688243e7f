#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <optional>

enum class DividerOrientation { horizontal, vertical };

// A bar as wide (horizontal) or as tall (vertical) as allowed, up to a maximum length. Without a
// colour it takes the divider colour of the current theme.
class DividerLine : public QWidget
{
    Q_OBJECT

public:
    DividerLine(qreal thickness, DividerOrientation orientation, std::optional<QColor> color = std::nullopt,
                int maxWidth = QWIDGETSIZE_MAX, QWidget *parent = nullptr);

    QColor color() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_thickness;
    DividerOrientation m_orientation;
    std::optional<QColor> m_color;
};

// A horizontal divider of thickness 1 in the theme's divider colour.
class HDivider : public DividerLine
{
    Q_OBJECT

public:
    explicit HDivider(QWidget *parent = nullptr);
};

// A vertical divider of thickness 1 in the theme's divider colour.
class VDivider : public DividerLine
{
    Q_OBJECT

public:
    explicit VDivider(QWidget *parent = nullptr);
};
