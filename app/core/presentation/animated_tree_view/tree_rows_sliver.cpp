/*
 * Supplies the row widgets for the flat list and decides whether a change of rows animates. The
 * model's signals ahead of a change record the length of an insertion or mark the widgets about to
 * leave, and after a layout the built widgets get their current indexes. The recorded length is
 * shared state: insertions set it, removals clear it and the animation check reads it.
 */
#include "core/presentation/animated_tree_view/tree_rows_sliver.h"

#include "core/presentation/animated_tree_view/animated_list_state_controller.h"
#include "core/presentation/animated_tree_view/tree_view_expansion_behaviour_controller.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"

#include <algorithm>

TreeRowsSliver::TreeRowsSliver(AnimatedListStateController *rows,
                               std::shared_ptr<const TreeRowBuilders> builders,
                               ExpandableNodeItem::ToggleAction toggle, QObject *parent)
    : Sliver(parent)
    , m_rows(rows)
    , m_builders(std::move(builders))
    , m_toggle(std::move(toggle))
{
    // The signal ahead of the insertion makes the length known before the rows exist. Both ends
    // are inclusive, so rows 3 to 5 count as 3.
    connect(m_rows, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { m_insertedRun = last - first + 1; });
    connect(m_rows, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                // Cleared before the call below, which asks whether changes animate; the length of
                // an earlier large insertion would otherwise suppress the exit.
                m_insertedRun = 0;
                rowsLeaving(first, last);
            });
}

TreeRowsSliver::~TreeRowsSliver() = default;

void TreeRowsSliver::attach(SliverScrollView *view)
{
    m_view = view;
    view->addSliver(this);
    connect(view, &SliverScrollView::laidOut, this, &TreeRowsSliver::renumberBuiltRows);
}

ExpandableNodeItem *TreeRowsSliver::rowItem(int row) const
{
    return m_view ? qobject_cast<ExpandableNodeItem *>(m_view->rowView(this, row)) : nullptr;
}

QAbstractItemModel *TreeRowsSliver::model() const
{
    return m_rows;
}

QWidget *TreeRowsSliver::createRowView(int row, QWidget *recycled)
{
    const NodePtr node = m_rows->nodeAt(row);
    const int level = m_rows->levelAt(row);
    // A null or a widget of another type fails the cast, and a new item is built instead.
    if (auto *item = qobject_cast<ExpandableNodeItem *>(recycled)) {
        item->showInsertedNode(row, node, level);
        return item;
    }
    return ExpandableNodeItem::insertedNode(m_builders, row, node, level, m_toggle);
}

bool TreeRowsSliver::animatesChanges() const
{
    return m_rows->animate() && treeViewAnimationsEnabled() && m_insertedRun <= rowsPerScreen();
}

int TreeRowsSliver::rowsPerScreen() const
{
    constexpr int fallbackRowHeight = 20;
    if (!m_view)
        return 0;
    // Leaves the latest insertion out of the count, so that the mean height rests on the rows from
    // before it.
    const int shown = m_rows->rowCount() - m_insertedRun;
    const QMargins padding = m_view->contentPadding();
    const int rowsHeight = m_view->contentHeight() - padding.top() - padding.bottom();
    // With 30 rows over 900 pixels the mean is 30; a viewport of 600 then gives 21, so a run of 21
    // rows animates and one of 22 does not. The minimum of 1 prevents a division by zero when the
    // mean rounds down to 0.
    const int rowHeight = shown > 0 && rowsHeight > 0 ? std::max(1, rowsHeight / shown) : fallbackRowHeight;
    return m_view->viewport()->height() / rowHeight + 1;
}

void TreeRowsSliver::rowsLeaving(int first, int last)
{
    // Only rows that play an exit are seen again; the others are dropped or reused at once.
    if (!m_view || !animatesChanges())
        return;
    // The rows are still in the model here, so the indexes still lead to the right widgets. Rows
    // without a widget are skipped.
    for (int row = first; row <= last; ++row) {
        if (ExpandableNodeItem *item = rowItem(row))
            item->markRemoved();
    }
}

void TreeRowsSliver::renumberBuiltRows()
{
    // Rows keep the index they answer to the scroll controller as rows come and go above them.
    if (!m_view)
        return;
    // After two rows are inserted above it, the widget of row 5 must answer to 7. Rows not built
    // yet get their index when they are created.
    for (int row : m_view->builtRows(this)) {
        if (ExpandableNodeItem *item = rowItem(row))
            item->setIndex(row);
    }
}
