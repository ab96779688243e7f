#pragma once

#include "core/presentation/widgets/lists/grid_sliver.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class QVRefreshIndicator;

// The body of the grid view: the header, then for each section its header and its block of square
// tiles, in one scrolling area. A block has as many columns as 165-pixel tiles fit in the window's
// width (at least one, at most the section's tiles), 5 pixels between tiles, and lies on a rounded
// background (light grey in the light theme) 16 pixels from the sides.
class SectionedGridView : public SliverScrollView
{
    Q_OBJECT

public:
    static constexpr int tileExtent = 165;
    static constexpr int spacing = 5;
    static constexpr int horizontalPadding = 16;
    static constexpr int cornerRadius = 24;

    explicit SectionedGridView(QWidget *parent = nullptr);
    ~SectionedGridView() override;

    GridSliver *grid() const { return m_grid; }

    // The number of tiles of a section (see SectionedGridModel::childCount).
    static int getChildCount(const QList<ListSection> &sections, int itemCount, int sectionPosition);

private:
    GridSliver *m_grid;
};

// A sectioned grid of tiles under a header, the grid counterpart of the list view: the same empty
// view (cross-fading over 400 ms) and pull-to-refresh, but no row animations and no reordering.
// The tile builder gets each row with its index among all items.
class QVGridView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int fadeDurationMs = 400;
    static constexpr int emptyViewSpacing = 32;

    using EmptyViewBuilder = std::function<QWidget *()>;

    explicit QVGridView(QWidget *parent = nullptr);
    ~QVGridView() override;

    void setEmptyViewBuilder(EmptyViewBuilder builder);
    void setHeaderBuilder(GridSliver::HeaderBuilder builder);
    void setSectionHeaderBuilder(GridSliver::SectionHeaderBuilder builder);
    void setTileBuilder(GridSliver::TileBuilder builder);

    void setList(const QList<ListSection> &sections, const QList<ListItemRef> &items);

    bool isShowingEmptyView() const { return m_showingEmpty; }
    SectionedGridView *body() const { return m_body; }
    QVRefreshIndicator *refreshIndicator() const { return m_refresh; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void switchContent(bool empty);

    SectionedGridView *m_body;
    QVRefreshIndicator *m_refresh;
    QPointer<QWidget> m_emptyContent;
    EmptyViewBuilder m_emptyViewBuilder;
    GridSliver::HeaderBuilder m_headerBuilder;
    bool m_showingEmpty = true;
};
