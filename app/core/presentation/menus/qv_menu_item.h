#pragma once

#include "core/presentation/desktop/desktop_icons.h"

#include <QtCore/QString>
#include <QtGui/QColor>

#include <functional>
#include <optional>

// One entry of the creation and "more" menus: an icon (drawn or a glyph of the icon font), the
// icon's colour (none: the menus' own icon colour), the translated title and what choosing it does.
// A disabled entry is shown but cannot be chosen.
struct QVMenuItem
{
    DesktopIcon icon;
    std::optional<QColor> color;
    QString title;
    std::function<void()> onTap;
    bool enabled = true;
};
