#pragma once

#include "core/presentation/animated_tree_view/i_node.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

class TreeViewStateHelper;

// Dragging a row of an indexed tree view to another place among its siblings. The reorderable list
// calls the hooks; the rows follow each accepted move at once, and when the drag finishes the node
// is moved in the live tree and the new order of the siblings is reported.
//
// Rows are identified by the uuid of their record. Two uuids mark rows that never move and never
// give up their place.
class TreeViewSiblingReorder : public QObject
{
    Q_OBJECT

public:
    static constexpr int reexpandDelayMs = 150;
    static constexpr int animationPauseMs = 100;

    using UuidOf = std::function<QString(const NodePtr &node)>;
    // The parent (the root for top-level rows) and the uuids of its children in their new order.
    using ChildrenReordered = std::function<void(const NodePtr &parent, const QStringList &uuids)>;

    TreeViewSiblingReorder(TreeViewStateHelper *helper, UuidOf uuidOf, ChildrenReordered onChildrenReordered,
                           QObject *parent = nullptr);
    ~TreeViewSiblingReorder() override;

    static bool isFixedUuid(const QString &uuid);
    // Whether a drag may start on the row with `uuid`.
    static bool canStartDrag(const QString &uuid) { return !isFixedUuid(uuid); }

    // The drag of the node's row began: an expanded node is collapsed for the drag.
    void dragStarted(const NodePtr &node);
    // The drag of the node's row settled: a node collapsed for the drag expands again a little later.
    void dragEnded(const NodePtr &node);
    // The dragged row passed the row with `targetUuid`: may it take that row's place? Moves the row
    // when it may.
    bool onMove(const QString &draggedUuid, const QString &targetUuid);
    // Once per drag: after an accepted move, moves the node in the live tree and reports the order.
    void onDragFinished(const QString &draggedUuid);

    bool draggedNodeWasExpanded() const { return m_draggedNodeWasExpanded; }
    bool moveTookPlace() const { return m_moveTookPlace; }

private:
    qsizetype rowOfUuid(const QString &uuid) const;
    static QString parentKeyOf(const NodePtr &node);

    QPointer<TreeViewStateHelper> m_helper;
    UuidOf m_uuidOf;
    ChildrenReordered m_onChildrenReordered;
    bool m_draggedNodeWasExpanded = false;
    bool m_moveTookPlace = false;
};
