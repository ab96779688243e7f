#pragma once

#include <QtCore/QList>
#include <QtGui/QColor>

// The nine colours of the numbered source tags, more transparent in the light theme.
QList<QColor> getSourceTagColors(bool isDark);

// The colour of tag number `number`: colour (number - 1) modulo 9, never negative.
QColor sourceTagColor(int number, bool isDark);
