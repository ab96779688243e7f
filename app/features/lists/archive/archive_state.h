#pragma once

#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/archive/archive_list_type.h"

#include <QtCore/QList>
#include <QtCore/QString>

// What the archive shows: the filter and the rows of the archived objects it selects. Rows
// compare by identity.
struct ArchiveState
{
    bool isLoading = true;
    ArchiveListType listType = ArchiveListType::all;
    QList<ListSection> sections;
    QList<ListItemRef> items;

    bool operator==(const ArchiveState &other) const = default;
    QString toString() const;
};
