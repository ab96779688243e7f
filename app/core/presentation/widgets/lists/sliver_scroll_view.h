#pragma once

#include <QtCore/QMargins>
#include <QtWidgets/QAbstractScrollArea>

#include <functional>
#include <memory>

class QMouseEvent;
class Sliver;

// The scrolling area of every list and grid: slivers (runs of model rows, see Sliver) stacked one
// after another and scrolled as one.
//
// Its cost follows what is visible, not what exists. A row gets a widget only while it lies in the
// viewport or within a small margin around it; widgets of rows that leave are handed back to their
// sliver for the next row of the same kind. Rows that were never shown count with the height of
// the first measured row of their kind until they are measured. Per row the view keeps a few
// bytes of layout data.
//
// Rows that a model inserts or removes inside the viewport grow or shrink over 300 ms
// (TransitionListItem); changes outside the viewport apply at once and keep the rows on screen
// where they are; a row on its way out takes no clicks, drags, hover or keyboard focus. Rows can be
// moved by a translation (reordering) and pinned so that they keep their widget while off screen
// (the row being dragged).
class SliverScrollView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int transitionDurationMs = 300;
    // Rows within this distance of the viewport are kept built.
    static constexpr int cacheExtent = 250;

    explicit SliverScrollView(QWidget *parent = nullptr);
    ~SliverScrollView() override;

    // Slivers scroll as one, in the order added. The view does not own them; a sliver that is
    // destroyed leaves the view.
    void addSliver(Sliver *sliver);

    // Space around the rows, inside the scrolling area.
    QMargins contentPadding() const;
    void setContentPadding(const QMargins &padding);

    // The view takes the height of its rows and does not scroll.
    bool shrinkWrap() const;
    void setShrinkWrap(bool shrinkWrap);

    // While locked the user cannot scroll the view; wheel turns are reported by `lockedWheel`.
    bool isScrollLocked() const;
    void setScrollLocked(bool locked);

    int scrollOffset() const;
    void setScrollOffset(int offset);
    int maximumScrollOffset();
    // The height of all rows plus the padding.
    int contentHeight();

    // Lays out now whatever changed since the last layout.
    void ensureLayout();

    // The place of a row in viewport coordinates, without its translation; an empty rect for a
    // row that does not exist.
    QRect rowGeometry(const Sliver *sliver, int row);
    // The widget of a row while the row is built, else null.
    QWidget *rowView(const Sliver *sliver, int row) const;
    // The row of `sliver` whose widget is `widget` or contains it; -1 when none.
    int rowOf(const Sliver *sliver, const QWidget *widget) const;
    // The rows of `sliver` that are built now, top to bottom.
    QList<int> builtRows(const Sliver *sliver) const;

    qreal rowTranslation(const Sliver *sliver, int row) const;
    void setRowTranslation(const Sliver *sliver, int row, qreal dy);
    void setRowPinned(const Sliver *sliver, int row, bool pinned);

    // Rows growing or shrinking now.
    int transitionCount() const;

    // Sees the mouse events of the viewport and of every row widget before their receivers;
    // returning true keeps an event from its receiver. Handlers are asked in the order added and
    // removed with `owner`.
    using PointerHandler = std::function<bool(QWidget *receiver, QMouseEvent *event)>;
    void addPointerHandler(QObject *owner, PointerHandler handler);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void laidOut();
    void scrollOffsetChanged(int offset);
    // A wheel turn while scrolling is locked; `angleDelta` as in QWheelEvent.
    void lockedWheel(QPoint angleDelta);

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
