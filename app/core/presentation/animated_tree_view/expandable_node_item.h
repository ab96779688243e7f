#pragma once

#include "core/presentation/animated_tree_view/change_notifier.h"
#include "core/presentation/animated_tree_view/i_node.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class ExpandableNodeContainer;
class ExpansionIndicator;

// What a screen supplies to build the rows of its tree view.
struct TreeRowBuilders
{
    // The content of a node's row.
    std::function<QWidget *(const NodePtr &node)> builder;
    // The expand/collapse indicator of a node that has children.
    std::function<ExpansionIndicator *(const NodePtr &node)> expansionIndicatorBuilder;
};

// The row of one node: the screen's content and, when the node has children, its indicator, in an
// ExpandableNodeContainer. A row that is in the list (it has an index) rebuilds (on the next turn of
// the event loop) whenever its node notifies a change (a child added, inserted or removed at or below it), so
// it gains or loses its indicator; a tap toggles the node. A removed row, shown while it leaves, has no index
// and ignores taps.
class ExpandableNodeItem : public QWidget
{
    Q_OBJECT

public:
    using ToggleAction = std::function<void(const NodePtr &node)>;

    // The row of a node that is in the list at `index`.
    static ExpandableNodeItem *insertedNode(std::shared_ptr<const TreeRowBuilders> builders, int index,
                                            NodePtr node, int level, ToggleAction toggle,
                                            QWidget *parent = nullptr);
    // The row of a node being removed.
    static ExpandableNodeItem *removedNode(std::shared_ptr<const TreeRowBuilders> builders, NodePtr node,
                                           int level, ToggleAction toggle, QWidget *parent = nullptr);
    ~ExpandableNodeItem() override;

    // Shows another row of the list in place, as if newly built.
    void showInsertedNode(int index, NodePtr node, int level);
    // Turns this row into a leaving row.
    void markRemoved();
    // The row now answers to another index (rows came or went above it).
    void setIndex(int index);

    const NodePtr &node() const { return m_node; }
    std::optional<int> index() const { return m_index; }
    bool isRemoved() const { return m_removed; }
    ExpandableNodeContainer *container() const { return m_container; }

    // Builds the row again from its node.
    void rebuild();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    ExpandableNodeItem(std::shared_ptr<const TreeRowBuilders> builders, ToggleAction toggle, QWidget *parent);
    void bind(std::optional<int> index, NodePtr node, int level, bool removed);
    void scheduleRebuild();
    void unbind();

    std::shared_ptr<const TreeRowBuilders> m_builders;
    ToggleAction m_toggle;
    ExpandableNodeContainer *m_container;
    NodePtr m_node;
    int m_level = 1;
    std::optional<int> m_index;
    bool m_removed = false;
    bool m_rebuildPending = false;
    ChangeNotifier::ListenerId m_listener = 0;
};
