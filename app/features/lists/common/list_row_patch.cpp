/*
 * Updates a sectioned list in memory after some objects changed: the held items are cut into
 * sections, the touched rows dropped, the fresh ones inserted, and the sections joined again with
 * new start indexes. Each section brings its own functions for title, order and placing, and
 * tasksSection wires the task helpers into them. Untouched rows are passed on as the same shared
 * pointers. A row or section that cannot be handled makes the whole patch fail with nullopt
 * instead of giving a partly updated list.
 */
#include "features/lists/common/list_row_patch.h"

#include "core/domain/util/list_sorter.h"
#include "core/domain/util/localization_helper.h"
#include "features/lists/common/lazy_task_item_info.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// Gives null for a row of another kind. The pointer does not own the task, so the row must be kept
// while it is in use.
const QVTask *lazyTaskOf(const ListItemRef &row)
{
    const auto *lazy = dynamic_cast<const LazyTaskItemInfo *>(row.get());
    return lazy ? &lazy->task() : nullptr;
}

} // namespace

ListRowPatch::ListRowPatch(QList<Section> sections)
    : m_sections(std::move(sections))
{ }

std::optional<ListInfo> ListRowPatch::apply(const ListInfo &held, const QSet<QString> &touched,
                                            const QHash<QString, QList<ListItemRef>> &fresh) const
{
    // The held rows by section.
    QHash<QString, QList<ListItemRef>> rowsOf;
    // A section stores only its start, so it ends where the next begins or at the end of the
    // items: starts 0 and 3 with 5 items give rows 0 to 2 and 3 to 4.
    for (qsizetype s = 0; s < held.sections.size(); ++s) {
        const ListSection &section = held.sections[s];
        const qsizetype end =
            s + 1 < held.sections.size() ? held.sections[s + 1].startIndex : held.items.size();
        rowsOf.insert(section.id, held.items.mid(section.startIndex, end - section.startIndex));
    }
    qsizetype known = 0;
    for (const Section &section : m_sections)
        known += (rowsOf.contains(section.id) ? 1 : 0);
    // If "a" and "b" are held but only "a" is defined, known is 1 against 2, and going on would
    // silently lose the rows of "b". Items without sections, or sections without items, are
    // refused too.
    if (known != rowsOf.size() || held.sections.isEmpty() != held.items.isEmpty())
        return std::nullopt;
    // The loop below visits defined sections only, so fresh rows under another id would vanish
    // unnoticed.
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
        if (!std::any_of(m_sections.cbegin(), m_sections.cend(),
                         [&](const Section &section) { return section.id == it.key(); }))
            return std::nullopt;
    }

    ListInfo next;
    next.items.reserve(held.items.size() + touched.size());
    for (const Section &section : m_sections) {
        const auto heldRows = rowsOf.constFind(section.id);
        const QList<ListItemRef> added = fresh.value(section.id);
        const bool had = heldRows != rowsOf.constEnd();
        QList<ListItemRef> rows = had ? *heldRows : QList<ListItemRef>();
        const qsizetype before = rows.size();
        // Touched rows leave every section, whether or not a fresh one replaces them. A deleted
        // object thus disappears, and one that changed section goes from the old and arrives in
        // the new.
        rows.removeIf([&](const ListItemRef &row) { return touched.contains(row->uuid); });
        const bool removed = rows.size() != before;
        const bool changed = !added.isEmpty() || removed;
        // Placing relies on the kept rows still being in order, which a removal can upset when
        // orderAfterRemoval is set.
        if (section.place && !added.isEmpty() && !(section.orderAfterRemoval && removed)) {
            if (!section.place(rows, added))
                return std::nullopt;
        } else {
            // With nothing fresh and no removal that matters, this appends nothing and skips the
            // ordering: the kept rows are already in order.
            rows.append(added);
            if ((!added.isEmpty() || (section.orderAfterRemoval && removed)) && !section.order(rows))
                return std::nullopt;
        }
        if (rows.isEmpty())
            continue;
        QString title;
        // An unchanged section keeps its held title; the search cannot miss, because `had` means
        // the id came from held.sections.
        if (changed || !had)
            title = section.title(rows);
        else
            title = std::find_if(held.sections.cbegin(), held.sections.cend(), [&](const ListSection &s) {
                        return s.id == section.id;
                    })->title;
        // The start index is the item count before this section's rows are added, so this must
        // come before the append.
        next.sections.append({ section.id, std::move(title), int(next.items.size()) });
        next.items.append(rows);
    }
    return next;
}

bool ListRowPatch::orderTasks(QList<ListItemRef> &rows, const std::optional<QVSorting> &sorting)
{
    QList<const QVTask *> tasks;
    tasks.reserve(rows.size());
    // The sorter works on bare task pointers; this map leads from each back to its row. It goes by
    // address, so rows with equal uuids but separate task objects stay apart.
    QHash<const QVTask *, ListItemRef> rowOf;
    rowOf.reserve(rows.size());
    for (const ListItemRef &row : std::as_const(rows)) {
        const QVTask *task = lazyTaskOf(row);
        if (!task)
            return false;
        tasks.append(task);
        rowOf.insert(task, row);
    }
    ListSorter::sort(tasks, {}, sorting);
    // Rows are written only after each has proved to carry a task, so a false result leaves the
    // list as it was.
    for (qsizetype i = 0; i < tasks.size(); ++i)
        rows[i] = rowOf.value(tasks[i]);
    return true;
}

bool ListRowPatch::placeTasks(QList<ListItemRef> &kept, QList<ListItemRef> added,
                              const std::optional<QVSorting> &sorting)
{
    // Sorting the newcomers first lets each search start at the previous place, and guarantees
    // that orderTasks has found a task in each of them.
    if (!orderTasks(added, sorting))
        return false;
    const std::optional<QVSortingType> type =
        sorting ? std::optional<QVSortingType>(sorting->type) : std::nullopt;
    ListSorter::Instants instants;
    // Where each row that came goes: after the kept rows it does not come before, and after the
    // rows that came before it.
    std::vector<qsizetype> places;
    places.reserve(size_t(added.size()));
    qsizetype from = 0;
    for (const ListItemRef &row : std::as_const(added)) {
        const ListSorter::Key key = ListSorter::taskKeyOf(*lazyTaskOf(row), instants);
        qsizetype low = from;
        qsizetype high = kept.size();
        while (low < high) {
            const qsizetype middle = low + (high - low) / 2;
            const QVTask *task = lazyTaskOf(kept[middle]);
            if (!task)
                return false;
            // Equal keys go right, after the kept rows, as in a stable sort with the kept rows
            // first. For kept keys 10, 20, 20, 30 and a new 20, the middle is index 2, then 3, and
            // the place is 3.
            if (ListSorter::compare(key, ListSorter::taskKeyOf(*task, instants), type) < 0)
                high = middle;
            else
                low = middle + 1;
        }
        places.push_back(low);
        from = low;
    }
    // Places are indexes into the old kept list and never decrease, so the slices cannot have
    // negative length. Kept A, B, C with x and y both at place 1 gives A, x, y, B, C.
    QList<ListItemRef> rows;
    rows.reserve(kept.size() + added.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < added.size(); ++i) {
        rows.append(kept.sliced(next, places[size_t(i)] - next));
        next = places[size_t(i)];
        rows.append(added[i]);
    }
    rows.append(kept.sliced(next));
    kept = std::move(rows);
    return true;
}

// Only a manual sorting with a non-empty stored order counts; no sorting at all gives false.
bool ListRowPatch::movesAfterRemoval(const std::optional<QVSorting> &sorting)
{
    return sorting && sorting->type == QVSortingType::manually && sorting->listItems &&
        !sorting->listItems->isEmpty();
}

// An empty list passes. Untouched recurring tasks are fine, since their rows stay where they are.
bool ListRowPatch::holdsOnlyPlaceableTasks(const ListInfo &held, const QSet<QString> &touched)
{
    return std::all_of(held.items.cbegin(), held.items.cend(), [&touched](const ListItemRef &row) {
        const auto *task = dynamic_cast<const TaskItemInfo *>(row.get());
        return task && !(task->isRecurring && touched.contains(row->uuid));
    });
}

ListRowPatch::Section ListRowPatch::tasksSection(const std::optional<QVSorting> &sorting, const QString &id)
{
    Section section { id,
                      [](const QList<ListItemRef> &rows) { return LocalizationHelper::tasks(rows.size()); },
                      [sorting](QList<ListItemRef> &rows) { return orderTasks(rows, sorting); },
                      movesAfterRemoval(sorting) };
    // The places of a stored order are worked out from all the rows it names.
    if (!section.orderAfterRemoval && !(sorting && sorting->listItems && !sorting->listItems->isEmpty()))
        section.place = [sorting](QList<ListItemRef> &kept, QList<ListItemRef> added) {
            return placeTasks(kept, std::move(added), sorting);
        };
    return section;
}

bool ListRowPatch::orderTasksAsStored(QList<ListItemRef> &rows)
{
    // The order in which the children's index gives them: by state, status and row id. A done
    // copy of a series is read in its series' place, which its row does not tell.
    struct Keyed
    {
        std::tuple<int, int, qint64> key;
        ListItemRef row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(rows.size()));
    for (const ListItemRef &row : std::as_const(rows)) {
        const QVTask *task = lazyTaskOf(row);
        // A row without a row id has no key, and one with a repetition cannot be placed by its
        // own; either ends the attempt before `rows` is altered.
        if (!task || !task->internalId || task->repetition)
            return false;
        // Tuples compare from left to right: (0, 1, 7), (0, 0, 9) and (0, 0, 4) end up as (0, 0,
        // 4), (0, 0, 9), (0, 1, 7), so the id decides only between equal states and statuses.
        keyed.push_back({ { int(task->state), int(task->objectStatus), *task->internalId }, row });
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) { return a.key < b.key; });
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i] = std::move(keyed[size_t(i)].row);
    return true;
}
