#pragma once

#include <QtGui/QColor>
#include <QtGui/QFont>

#include <optional>

// Size, weight and colour of a text; a style without colour takes the colour of its place.
struct TextStyle
{
    qreal size = 14;
    int weight = 400;
    std::optional<QColor> color;
    qreal lineHeight = 0; // multiple of the size; 0 keeps the font's own

    QFont font() const;
    QColor colorOr(const QColor &fallback) const { return color.value_or(fallback); }
    TextStyle withColor(QColor newColor) const
    {
        TextStyle copy = *this;
        copy.color = newColor;
        return copy;
    }
};
