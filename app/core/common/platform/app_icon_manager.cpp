/*
 * Supplies the fixed list of alternate icon names, built once and shared by reference.
 */
#include "core/common/platform/app_icon_manager.h"

const QStringList &AppIconManager::alternateIconNames()
{
    static const QStringList names = { QStringLiteral("classic"), QStringLiteral("modern"),
                                       QStringLiteral("dark") };
    return names;
}
