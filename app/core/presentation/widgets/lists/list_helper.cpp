/*
 * Translates between item indexes and list rows, and compares two versions of a list to get the
 * rows to remove and insert. A row number is the item index plus one for the list header and one
 * for each section header up to that item; the diff and the conversions share this rule. The
 * comparison first strips equal rows at both ends, then runs the keyed search on the rest, with
 * isSameRow deciding in both steps.
 */
#include "core/presentation/widgets/lists/list_helper.h"

#include "core/presentation/widgets/lists/keyed_list_diff.h"
#include "core/presentation/widgets/lists/lazy_list_row.h"

#include <QtCore/QHash>

#include <algorithm>
#include <typeinfo>

namespace {

int sectionsStartingAtOrBefore(const QList<ListSection> &sections, int itemIndex)
{
    // An item that starts a section counts that section's header too, as the header stands above
    // it. All sections are looked at, so their order does not matter here.
    int count = 0;
    for (const ListSection &section : sections) {
        if (section.startIndex <= itemIndex)
            ++count;
    }
    return count;
}

// What the row comparison reads of one row, gathered once per row so that the search for the
// shortest edit script compares cheaply.
struct RowFacts
{
    // Borrowed from the list, which has to outlive the facts.
    const ListItemInfo *row = nullptr;
    const std::type_info *type = nullptr;
    // Serves only to rule rows out quickly; equal hashes still go through the full comparison.
    size_t uuidHash = 0;
};

// The facts of items [from, to).
std::vector<RowFacts> factsOf(const QList<ListItemRef> &items, int from, int to)
{
    std::vector<RowFacts> facts;
    facts.reserve(size_t(to - from));
    for (int i = from; i < to; ++i) {
        const ListItemInfo &row = *items.at(i);
        facts.push_back({ &row, &typeid(row), qHash(row.uuid) });
    }
    return facts;
}

} // namespace

ListUpdateResult ListHelper::calculateDiff(bool hasHeader, const QList<ListItemRef> &newItems,
                                           const QList<ListSection> &newSections,
                                           const QList<ListItemRef> &oldItems,
                                           const QList<ListSection> &oldSections)
{
    const int h = hasHeader ? 1 : 0;
    ListUpdateResult result;

    // Section headers, only when their number changed. A header's row is its section's start plus
    // the headers before it.
    if (oldSections.size() != newSections.size()) {
        // Sections are matched by id. With a list header, the section at position 1 that starts at
        // item 3 has its header in row 3 + 1 + 1 = 5. Removals are numbered by the old list,
        // insertions by the new one.
        const KeyedListDiff sections =
            KeyedListDiff::compute(int(oldSections.size()), int(newSections.size()), [&](int i, int j) {
                return oldSections.at(i).id == newSections.at(j).id;
            });
        for (int position : sections.removed)
            result.removals.push_back({ oldSections.at(position).startIndex + position + h, true });
        for (int position : sections.inserted)
            result.insertions.push_back(newSections.at(position).startIndex + position + h);
    }

    // The common start and end first, in one pass over the rows: a new read of a list mostly
    // keeps its rows in place, and only the rows between go through the keyed search.
    const int oldCount = int(oldItems.size());
    const int newCount = int(newItems.size());
    auto sameAt = [&](int i, int j) {
        const ListItemInfo *a = oldItems.at(i).get();
        const ListItemInfo *b = newItems.at(j).get();
        // A record shared by both lists is equal to itself and needs no comparison.
        return a == b || isSameRow(*a, i, *b, j);
    };
    int first = 0;
    while (first < oldCount && first < newCount && sameAt(first, first))
        ++first;
    int oldEnd = oldCount;
    int newEnd = newCount;
    // Stopping at `first` keeps a row from being counted in both the common start and the common
    // end. For A B C against A X C only B and X are left to search.
    while (oldEnd > first && newEnd > first && sameAt(oldEnd - 1, newEnd - 1)) {
        --oldEnd;
        --newEnd;
    }
    const std::vector<RowFacts> oldFacts = factsOf(oldItems, first, oldEnd);
    const std::vector<RowFacts> newFacts = factsOf(newItems, first, newEnd);
    const KeyedListDiff rows =
        KeyedListDiff::compute(int(oldFacts.size()), int(newFacts.size()), [&](int i, int j) {
            const RowFacts &a = oldFacts[size_t(i)];
            const RowFacts &b = newFacts[size_t(j)];
            if (a.row == b.row)
                return true;
            if (*a.type != *b.type || a.uuidHash != b.uuidHash)
                return false;
            // The facts begin at `first`, so it is added back: isSameRow needs positions in the
            // whole lists to tell whether a row moved.
            return isSameRow(*a.row, first + i, *b.row, first + j);
        });
    for (const int at : rows.removed) {
        const int position = first + at;
        // With a list header and sections starting at items 0 and 3, item 4 is in row 1 + 4 + 2 =
        // 7.
        result.removals.push_back(
            { h + position + sectionsStartingAtOrBefore(oldSections, position), false });
    }
    for (const int at : rows.inserted) {
        const int position = first + at;
        result.insertions.push_back(h + position + sectionsStartingAtOrBefore(newSections, position));
    }

    // Removals run from the bottom up, so taking out row 5 leaves the number of row 2 valid.
    // Insertions run from the top down, so each index is already the row's final place.
    std::stable_sort(result.removals.begin(), result.removals.end(),
                     [](const RemoveOperation &a, const RemoveOperation &b) { return a.index > b.index; });
    std::stable_sort(result.insertions.begin(), result.insertions.end());
    return result;
}

int ListHelper::itemIndexFrom(bool hasHeader, int rowIndex, const QList<ListSection> &sections)
{
    // Reverses rowIndexOfItem and relies on sections in ascending order. Row 7 with a list header
    // and sections at 0 and 3 goes from 6 to 5 to 4. A section header's row gives the first item
    // of its section, and the list header's row gives -1 when the first section starts at 0.
    int a = rowIndex - (hasHeader ? 1 : 0);
    for (const ListSection &section : sections) {
        if (section.startIndex >= a)
            break;
        --a;
    }
    return a;
}

int ListHelper::rowIndexOfItem(bool hasHeader, int itemIndex, const QList<ListSection> &sections)
{
    return itemIndex + (hasHeader ? 1 : 0) + sectionsStartingAtOrBefore(sections, itemIndex);
}

int ListHelper::rowCount(bool hasHeader, int itemCount, int sectionCount)
{
    // Without items there are no rows at all, not even headers.
    return itemCount == 0 ? 0 : itemCount + sectionCount + (hasHeader ? 1 : 0);
}

namespace {

// Light rows answer without building their texts; a full row compares its dates.
bool sameDates(const ListItemInfo &oldRow, const DatesContainerItem &oldDates, const ListItemInfo &newRow,
               const DatesContainerItem &newDates)
{
    const auto *oldLazy = dynamic_cast<const LazyListRow *>(&oldRow);
    const auto *newLazy = dynamic_cast<const LazyListRow *>(&newRow);
    // Two light rows can be compared without building either. In a mixed pair the light one is
    // built first, and a full row without dates counts as having none.
    if (oldLazy && newLazy)
        return oldLazy->sameDates(*newLazy);
    auto shown = [](const LazyListRow *lazy, const DatesContainerItem &dates) -> std::optional<DatesInfo> {
        if (!lazy)
            return dates.datesInfo;
        const ListItemRef full = lazy->fullRow();
        const auto *container = dynamic_cast<const DatesContainerItem *>(full.get());
        return container ? container->datesInfo : std::nullopt;
    };
    return shown(oldLazy, oldDates) == shown(newLazy, newDates);
}

} // namespace

bool ListHelper::isSameRow(const ListItemInfo &oldRow, int oldIndex, const ListItemInfo &newRow, int newIndex)
{
    // Class and uuid must match for any row. Tasks and projects must also agree on completion, and
    // tasks on being skipped.
    if (typeid(oldRow) != typeid(newRow) || oldRow.uuid != newRow.uuid)
        return false;
    const auto *oldDates = dynamic_cast<const DatesContainerItem *>(&oldRow);
    const auto *newDates = dynamic_cast<const DatesContainerItem *>(&newRow);
    const bool taskOrProject = dynamic_cast<const TaskItemInfo *>(&oldRow) != nullptr ||
        dynamic_cast<const ProjectItemInfo *>(&oldRow) != nullptr;
    if (taskOrProject && oldDates && newDates) {
        if (oldDates->completed != newDates->completed)
            return false;
        // Dates matter only for a row whose index changed. A row that stays in place with new
        // dates still counts as the same, so it is neither removed nor inserted.
        if (oldIndex != newIndex && !sameDates(oldRow, *oldDates, newRow, *newDates))
            return false;
    }
    const auto *oldTask = dynamic_cast<const TaskItemInfo *>(&oldRow);
    const auto *newTask = dynamic_cast<const TaskItemInfo *>(&newRow);
    if (oldTask && newTask && oldTask->isSkipped != newTask->isSkipped)
        return false;
    return true;
}

QString ListHelper::rowKey(const ListItemInfo &row)
{
    const auto *task = dynamic_cast<const TaskItemInfo *>(&row);
    // Records of a recurring task with the same uuid but different completion dates get different
    // keys, as the date is appended after an underscore.
    if (task && task->isRecurring && task->completionDate)
        return row.uuid + QLatin1Char('_') + task->completionDate->toString(Qt::ISODate);
    return row.uuid;
}

QVObjectType ListHelper::objectTypeOf(const ListItemInfo &row)
{
    // The order of the casts decides for rows that fit several classes; whatever fits none is a
    // context.
    if (dynamic_cast<const ResourceContainerItem *>(&row))
        return QVObjectType::resource;
    if (dynamic_cast<const TaskItemInfo *>(&row))
        return QVObjectType::task;
    if (dynamic_cast<const ProjectItemInfo *>(&row))
        return QVObjectType::project;
    if (dynamic_cast<const FolderItemInfo *>(&row))
        return QVObjectType::folder;
    if (dynamic_cast<const FileFolderItemInfo *>(&row))
        return QVObjectType::fileFolder;
    return QVObjectType::context;
}

int ListHelper::sectionOfItem(int itemIndex, const QList<ListSection> &sections)
{
    if (sections.isEmpty())
        return -1;
    // Items before the first start fall to section 0. With starts 0, 3 and 7, item 5 belongs to
    // section 1; among sections with the same start the last one wins.
    int found = 0;
    for (int k = 0; k < sections.size(); ++k) {
        if (sections.at(k).startIndex <= itemIndex)
            found = k;
    }
    return found;
}

QList<int> ListBuilderHelper::listIndexesFrom(bool hasHeader, const QList<int> &sectionStartIndexes)
{
    QList<int> rows;
    rows.reserve(sectionStartIndexes.size());
    // Each header is pushed down by the headers before it: starts 0, 3 and 7 with a list header
    // give rows 1, 5 and 10.
    for (int k = 0; k < sectionStartIndexes.size(); ++k)
        rows.append(sectionStartIndexes.at(k) + k + (hasHeader ? 1 : 0));
    return rows;
}
