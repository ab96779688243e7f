#pragma once

#include "core/domain/model/qv_sorting.h"
#include "core/presentation/widgets/lists/list_info.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <functional>
#include <optional>

// The rows of a list after some of its objects changed, worked out from the rows it holds and the
// new rows of the changed objects, so that the rest of the list is neither read nor rebuilt. The
// rows of untouched objects keep their identity: the view's differencing then finds exactly the
// rows that went, came, moved or changed.
class ListRowPatch
{
public:
    struct Section
    {
        QString id;
        // The section's header text for its rows.
        std::function<QString(const QList<ListItemRef> &)> title;
        // Puts the section's rows in the list's order; false when a row cannot be placed.
        std::function<bool(QList<ListItemRef> &)> order;
        // Rows that go can move the others: the places of a stored order are shared by the rows it
        // names that the list shows.
        bool orderAfterRemoval = false;
        // Puts the rows that came (second) among those that stayed (first, in the list's order) as
        // `order` would; false when a row cannot be placed. Without it the rows are all ordered
        // again.
        std::function<bool(QList<ListItemRef> &, QList<ListItemRef>)> place = {};
    };

    // `sections` in the order the list shows them; a list shows only those with rows.
    explicit ListRowPatch(QList<Section> sections);

    // `held` without the rows of the objects `touched`, with `fresh` (section id -> the touched
    // objects' rows in that section) put in their places. Nullopt when a section of `held` or
    // `fresh` is unknown or cannot be ordered.
    std::optional<ListInfo> apply(const ListInfo &held, const QSet<QString> &touched,
                                  const QHash<QString, QList<ListItemRef>> &fresh) const;

    // Orders task rows as the lists' sort does (see ListSorter): false unless every row carries its
    // task.
    static bool orderTasks(QList<ListItemRef> &rows, const std::optional<QVSorting> &sorting);
    // Puts `added` among `kept` (ordered by `sorting`, which names no stored order) where a stable
    // sort of both would put them, looking at the keys of a few kept rows only: false unless every
    // row looked at carries its task.
    static bool placeTasks(QList<ListItemRef> &kept, QList<ListItemRef> added,
                           const std::optional<QVSorting> &sorting);
    // Whether rows ordered by `sorting` move when others go.
    static bool movesAfterRemoval(const std::optional<QVSorting> &sorting);
    // Orders task rows as a read of a project's children gives them (state, status, row id), the
    // order of its done tasks: false unless every row carries its one-off task.
    static bool orderTasksAsStored(QList<ListItemRef> &rows);
    // Whether every row of `held` is a task a patch can place: a touched recurring task has
    // occurrences that only a whole read places.
    static bool holdsOnlyPlaceableTasks(const ListInfo &held, const QSet<QString> &touched);
    // The open tasks' section `id` of a list ordered by `sorting`, titled with its count.
    static Section tasksSection(const std::optional<QVSorting> &sorting,
                                const QString &id = QStringLiteral("tasks"));

private:
    QList<Section> m_sections;
};
