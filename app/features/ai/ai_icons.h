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
