#pragma once

#include "core/presentation/animated_tree_view/scroll_to_index_controller.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

class Sliver;
class SliverScrollView;

// Scrolls a SliverScrollView to the rows of one of its slivers. The rows that the view has built
// (those in view and within its cache extent) count as laid out.
class SliverScrollToIndexController : public QObject, public ScrollToIndexController
{
    Q_OBJECT

public:
    // Used when a scroll names no duration.
    static constexpr int defaultDurationMs = 300;

    // Scrolls nothing until it is given its sliver.
    explicit SliverScrollToIndexController(SliverScrollView *view, Sliver *sliver = nullptr,
                                           QObject *parent = nullptr);
    ~SliverScrollToIndexController() override;

    void setSliver(Sliver *sliver);

    // Short durations (up to one frame) jump. After the move the place is checked once more, since
    // rows measured on the way may have changed the target.
    QCoro::Task<> scrollToIndex(int index, AutoScrollPosition preferPosition,
                                std::optional<std::chrono::milliseconds> duration = std::nullopt) override;
    bool isIndexStateInLayoutRange(int index) const override;

    // The scroll offset that shows row `index` at `position`, within the view's range; -1 for an
    // index outside the rows.
    int targetOffset(int index, AutoScrollPosition position) const;

private:
    QPointer<SliverScrollView> m_view;
    QPointer<Sliver> m_sliver;
};
