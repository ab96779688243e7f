#pragma once

#include "core/presentation/widgets/lists/list_info.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

// What the priority matrix shows: the rows without a priority, the cells' counters (none before
// the first read), whether the hint under the matrix is hidden, and which priority contexts still
// take objects (a deleted one keeps its cell but refuses drops). Rows compare by identity.
struct PriorityContextState
{
    bool isLoading = true;
    QList<ListSection> sections;
    QList<ListItemRef> items;
    std::optional<QMap<QString, qint64>> counters;
    bool isHiddenHint = true;
    QSet<QString> activePriorityContexts;
    QHash<QString, qint64> projectIds; // the internal ids of the project rows, to count their tasks

    bool operator==(const PriorityContextState &other) const = default;
    QString toString() const;
};
