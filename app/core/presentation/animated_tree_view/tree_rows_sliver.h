#pragma once

#include "core/presentation/animated_tree_view/expandable_node_item.h"
#include "core/presentation/widgets/lists/sliver.h"

#include <QtCore/QPointer>

class AnimatedListStateController;
class SliverScrollView;

// The rows of a tree view as a sliver: each row of the flat list is an ExpandableNodeItem, built
// only while it is in view. Row insertions and removals animate while the list's animate switch
// and the global tree animation switch are both on; a run of more rows than the view can show
// appears at once (it covers the view either way, and growing rows would all be built while they
// are flat). A row that leaves while it is shown turns into a removed row (no taps) for its exit.
class TreeRowsSliver : public Sliver
{
    Q_OBJECT

public:
    TreeRowsSliver(AnimatedListStateController *rows, std::shared_ptr<const TreeRowBuilders> builders,
                   ExpandableNodeItem::ToggleAction toggle, QObject *parent = nullptr);
    ~TreeRowsSliver() override;

    // Adds itself to `view`, after the slivers already there.
    void attach(SliverScrollView *view);

    AnimatedListStateController *rows() const { return m_rows; }
    // The row widget of `row` while it is built, else null.
    ExpandableNodeItem *rowItem(int row) const;

    QAbstractItemModel *model() const override;
    QWidget *createRowView(int row, QWidget *recycled) override;
    bool animatesChanges() const override;

private:
    void rowsLeaving(int first, int last);
    // How many rows fill the view, at the rows' mean height so far.
    int rowsPerScreen() const;
    void renumberBuiltRows();

    AnimatedListStateController *m_rows;
    std::shared_ptr<const TreeRowBuilders> m_builders;
    ExpandableNodeItem::ToggleAction m_toggle;
    QPointer<SliverScrollView> m_view;
    int m_insertedRun = 0; // rows of the insertion under way
};
