/*
 * Compares two folder level states, leaving rowIds out, and prints a short form with the header's
 * uuid and the sizes of the lists.
 */
#include "features/lists/folders/folders_state.h"

#include "core/presentation/widgets/lists/list_item_info.h"

bool FoldersState::operator==(const FoldersState &other) const
{
    const auto &a = parentFolderInfo;
    const auto &b = other.parentFolderInfo;
    // Each read of the folder makes a new header object, so two different pointers still count as
    // the same when these four fields match. Two nulls pass the first test; a single null makes
    // the states differ.
    const bool sameInfo = a == b ||
        (a && b && a->uuid == b->uuid && a->title == b->title && a->isFavorite == b->isFavorite &&
         a->hasMemo == b->hasMemo);
    return isLoading == other.isLoading && sameInfo && sections == other.sections && items == other.items;
}

QString FoldersState::toString() const
{
    return QStringLiteral("FoldersState(isLoading: %1, parentFolderInfo: %2, sections: %3, items: %4)")
        .arg(isLoading ? QStringLiteral("true") : QStringLiteral("false"),
             parentFolderInfo ? parentFolderInfo->uuid : QStringLiteral("null"),
             QString::number(sections.size()), QString::number(items.size()));
}
