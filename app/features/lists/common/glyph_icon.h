#pragma once

#include <QtCore/QChar>
#include <QtGui/QColor>
#include <QtGui/QIcon>

// A glyph of the application's icon font as an icon `size` logical pixels square.
QIcon glyphIcon(QChar glyph, const QColor &color, int size);
