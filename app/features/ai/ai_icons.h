#pragma once

#include <QtGui/QColor>
#include <QtGui/QPixmap>

// The few line icons of the assistant's screens, drawn in one colour.
enum class AiIcon {
    send,
    edit,
    globe,
    save,
    check,
    checkCircle,
    circle,
    arrowUpLeft,
    remove,
    removeForever,
    history
};

QPixmap aiIconPixmap(AiIcon icon, const QColor &color, int size);

class QWidget;
// Gives a label its text colour in a way that style sheets of its parents keep.
void setAiTextColor(QWidget *label, const QColor &color);
// The main text colour of the dark or the light theme.
QColor aiTextColor(bool dark);
// The fill of fields, pills and cards, set off from the page in both themes.
QColor aiSurfaceColor(bool dark);
