#pragma once

#include "core/presentation/widgets/lists/grid_sliver.h"
#include "core/presentation/widgets/lists/sliver_drag_source.h"

class SliverScrollView;

// A sectioned grid of square tiles that is one part of a scrolling page: each section's header,
// then its tiles with 8 pixels of space left and right and 5 pixels between them, in as many
// columns as needed for no tile to be wider than 165 pixels. Rebuilt on every change. Every tile
// is a long-press drag source; the copy that follows the pointer is 148.5 pixels square. The tile
// builder gets each row with its position within its section.
class QVSliverGrid : public GridSliver
{
    Q_OBJECT

public:
    static constexpr int tileExtent = 165;
    static constexpr qreal proxyExtent = 148.5;

    // Adds itself to `view`, after the slivers already there.
    explicit QVSliverGrid(SliverScrollView *view);
    ~QVSliverGrid() override;

    void setList(const QList<ListSection> &sections, const QList<ListItemRef> &items);
    void setDragCallbacks(SliverDragSource::Callbacks callbacks);
    SliverDragSource *dragSource() const { return m_dragSource; }

private:
    SliverScrollView *m_view;
    SliverDragSource *m_dragSource;
};
