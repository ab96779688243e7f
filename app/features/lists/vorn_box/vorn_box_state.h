/*
 * A plain value with the inbox's rows and loading flag, compared member by member and printable
 * with row counts.
 */
#pragma once

#include "core/presentation/widgets/lists/list_info.h"

#include <QtCore/QList>
#include <QtCore/QString>

// What the inbox shows: its task rows. Rows compare by identity.
struct VornBoxState
{
    // Starts true: the holder's read takes this as an opening screen and fetches the first screen
    // only.
    bool isLoading = true;
    QList<ListSection> sections;
    QList<ListItemRef> items;

    bool operator==(const VornBoxState &other) const = default;
    QString toString() const
    {
        return QStringLiteral("VornBoxState(isLoading: %1, sections: %2, items: %3)")
            .arg(isLoading ? QStringLiteral("true") : QStringLiteral("false"),
                 QString::number(sections.size()), QString::number(items.size()));
    }
};
