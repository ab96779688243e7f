/*
 * Supplies the editors' shared colours: box and panel depend on the theme, while the inactive and
 * favourite colours are fixed.
 */
#include "features/edit/common/edit_style.h"

#include "core/presentation/widgets/ui_style.h"

namespace editstyle {

QColor boxColor()
{
    return ui::themed(0xFF3A3C40, 0xFFF0F1F3);
}

QColor inactiveColor()
{
    return QColor::fromRgba(0xFF8E8E93);
}

QColor favoriteColor()
{
    return QColor::fromRgba(0xFFFF9500);
}

QColor panelColor()
{
    return ui::themed(0xFF1E2022, 0xFFFFFFFF);
}

} // namespace editstyle
