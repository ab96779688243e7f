#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"

#include <functional>
#include <optional>

class ReorderableList;
class RowKeyboardNavigator;
class SectionedListSliver;
struct ReorderableItem;

// The body of the list view: its rows in one scrolling area (SectionedListSliver), with reordering
// (ReorderableList). With reordering on, every item row may be picked up except the fixed rows
// ("1_step_actions", "no_context"), completed or skipped task rows and completed project rows;
// section headers never move. A row moves only within its section. A row for which the drag-out
// test answers yes can also leave the list onto drop targets; while it is outside, the list does
// not scroll and the wheel scrolls the enclosing panel's list instead (DragAutoScrollProvider).
class AnimatedReorderableList : public SliverScrollView
{
    Q_OBJECT

public:
    static constexpr int dragDelayMs = 200;
    static constexpr int reorderReportDelayMs = 700;

    using DragOutTest = std::function<bool(const QString &uuid, QVObjectType type)>;
    // The rows in their new order, 700 ms after a drop that moved a row (or tried to).
    using ReorderFinished = std::function<void(const QList<ListItemRef> &items)>;

    explicit AnimatedReorderableList(QWidget *parent = nullptr);
    ~AnimatedReorderableList() override;

    SectionedListSliver *sliver() const { return m_sliver; }
    ReorderableList *reorderableList() const { return m_reorder; }
    RowKeyboardNavigator *keyboardNavigator() const { return m_keys; }

    void setReorderable(bool reorderable) { m_reorderable = reorderable; }
    void setDragOutTest(DragOutTest test) { m_dragOutTest = std::move(test); }
    void setReorderFinished(ReorderFinished callback) { m_reorderFinished = std::move(callback); }
    // Whether the user can scroll the list (besides the lock while a row is outside).
    void setScrollEnabled(bool enabled);

    // Rows that are never picked up: the fixed rows and the done ones.
    static bool isFixedRow(const QString &uuid);
    static bool isCompletedTaskOrProject(const ListItemInfo &row);

private:
    std::optional<ReorderableItem> reorderItem(int row) const;
    bool moveRow(const QString &draggedKey, const QString &otherKey);
    void dragFinished();
    void wheelWhileOutside(QPoint angleDelta);
    // Ctrl+Up/Ctrl+Down: the row trades places with its neighbour, stored as a drag would be.
    bool moveByKey(int row, int direction);

    SectionedListSliver *m_sliver;
    ReorderableList *m_reorder;
    RowKeyboardNavigator *m_keys;
    DragOutTest m_dragOutTest;
    ReorderFinished m_reorderFinished;
    bool m_reorderable = false;
    bool m_scrollEnabled = true;
    bool m_reordered = false;
};
