#pragma once

#include "core/common/localization/localization.h"
#include "core/presentation/widgets/popup_menu_item_data.h"

#include <QtCore/QStringList>

// A menu as text: one line per entry, its translated title, prefixed "!" when disabled; "-" for
// a separator.
inline QStringList menuText(const QList<PopupMenuItemData> &menu)
{
    QStringList lines;
    for (const PopupMenuItemData &entry : menu)
        lines.append(entry.isDivider() ? QStringLiteral("-")
                                       : (entry.enabled ? QString() : QStringLiteral("!")) + entry.title);
    return lines;
}

// The expected line of an entry: its key's translation, "!" first for a disabled one.
inline QString on(const char *key)
{
    return translate(QString::fromLatin1(key));
}
inline QString off(const char *key)
{
    return QStringLiteral("!") + translate(QString::fromLatin1(key));
}
