#pragma once

#include "core/presentation/widgets/lists/list_info.h"

#include <QtCore/QList>
#include <QtCore/QString>

// What the list of the tasks without context shows. Rows compare by identity.
struct NoContextState
{
    bool isLoading = true;
    QList<ListSection> sections;
    QList<ListItemRef> items;

    bool operator==(const NoContextState &other) const = default;
    QString toString() const
    {
        return QStringLiteral("NoContextState(isLoading: %1, sections: %2, items: %3)")
            .arg(isLoading ? QStringLiteral("true") : QStringLiteral("false"),
                 QString::number(sections.size()), QString::number(items.size()));
    }
};
