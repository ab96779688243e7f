#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/widgets/lists/list_info.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <vector>

// A row that disappears: its index in the old row layout, and whether it is a section header.
struct RemoveOperation
{
    int index = 0;
    bool isSection = false;

    bool operator==(const RemoveOperation &other) const = default;
};

// What changed between two versions of a sectioned list, as rows to animate: removals by their old
// row index, largest first; insertions by their new row index, smallest first.
struct ListUpdateResult
{
    std::vector<RemoveOperation> removals;
    std::vector<int> insertions;
};

// The row layout of sectioned lists and its differencing.
//
// Row layout: an optional header row (row 0, only when there is at least one item), then for each
// section its header row followed by the rows of its items. Rows: 0 without items, else items +
// sections + header.
class ListHelper
{
public:
    // Which rows and section headers disappeared from the old list and appeared in the new one.
    // Sections are compared by id, and only when their number changed; rows by `isSameRow`.
    static ListUpdateResult calculateDiff(bool hasHeader, const QList<ListItemRef> &newItems,
                                          const QList<ListSection> &newSections,
                                          const QList<ListItemRef> &oldItems,
                                          const QList<ListSection> &oldSections);

    // The item shown by `rowIndex`; for a section-header row the first item of that section (which
    // is at or beyond the item count for a section that starts there).
    static int itemIndexFrom(bool hasHeader, int rowIndex, const QList<ListSection> &sections);

    // The row of item `itemIndex`.
    static int rowIndexOfItem(bool hasHeader, int itemIndex, const QList<ListSection> &sections);

    static int rowCount(bool hasHeader, int itemCount, int sectionCount);

    // Whether two rows count as the same row for the differencing. Rows of different classes never
    // do; otherwise rows with equal uuids do, except that task and project rows differ when their
    // completion differs, or when their date texts differ and they do not stand at the same index;
    // task rows also differ when one is a skipped occurrence and the other is not.
    static bool isSameRow(const ListItemInfo &oldRow, int oldIndex, const ListItemInfo &newRow, int newIndex);

    // The key of a row among its list's rows: the uuid; for a completed occurrence of a recurring
    // task the uuid, "_" and the completion date, so that the occurrences stay apart.
    static QString rowKey(const ListItemInfo &row);

    // The kind of object a row shows: attachment rows a resource, task, project, folder and
    // file-folder rows their kind, any other row a context.
    static QVObjectType objectTypeOf(const ListItemInfo &row);

    // The section that holds item `itemIndex`: the last one starting at or before it, or the first
    // one when none does; -1 without sections.
    static int sectionOfItem(int itemIndex, const QList<ListSection> &sections);
};

// The row layout seen from the section headers.
class ListBuilderHelper
{
public:
    // The rows of the section headers, in section order.
    static QList<int> listIndexesFrom(bool hasHeader, const QList<int> &sectionStartIndexes);
};
