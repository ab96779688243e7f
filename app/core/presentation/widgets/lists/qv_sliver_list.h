#pragma once

#include "core/presentation/widgets/lists/sectioned_list_sliver.h"
#include "core/presentation/widgets/lists/sliver_drag_source.h"

class SliverScrollView;

// A sectioned list that is one part of a scrolling page (SliverScrollView) rather than a scrolling
// view of its own, so that a page can stack a header, a list of folders, a grid of images and
// spacers in one scroll. Each section's header row is followed by the rows of its items (no
// header row). A new list of items is compared with the one shown and only the rows that
// disappeared or appeared are animated (300 ms); a change of the sections alone is shown without
// animation. Every row is a long-press drag source onto drop targets.
class QVSliverList : public SectionedListSliver
{
    Q_OBJECT

public:
    // Adds itself to `view`, after the slivers already there.
    explicit QVSliverList(SliverScrollView *view);
    ~QVSliverList() override;

    void setList(const QList<ListSection> &sections, const QList<ListItemRef> &items);
    void setDragCallbacks(SliverDragSource::Callbacks callbacks);
    SliverDragSource *dragSource() const { return m_dragSource; }

private:
    SliverScrollView *m_view;
    SliverDragSource *m_dragSource;
};
