#pragma once

#include "core/presentation/widgets/lists/list_info.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

class FolderItemInfo;

// What a folder level shows: the opened folder's header row (none at the root and while no
// folder with the uuid is stored) and the level's rows. Rows compare by identity.
struct FoldersState
{
    bool isLoading = true;
    std::shared_ptr<const FolderItemInfo> parentFolderInfo;
    QList<ListSection> sections;
    QList<ListItemRef> items;
    QHash<QString, qint64> rowIds; // the internal ids of the rows' objects, to count their children

    bool operator==(const FoldersState &other) const;
    QString toString() const;
};
