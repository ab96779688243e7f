#pragma once

#include <QtWidgets/QLayoutItem>
#include <QtWidgets/QWidget>

// The size a layout would give the content: its hint within its minimum and maximum, so that a
// content of fixed height without a hint of its own still counts with that height.
inline QSize layoutHint(QWidget *content)
{
    return QWidgetItem(content).sizeHint();
}

inline int layoutHeightForWidth(QWidget *content, int width)
{
    return content->hasHeightForWidth() ? content->heightForWidth(width) : layoutHint(content).height();
}
