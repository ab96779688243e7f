/*
 * Shows the rows of several models in one scroll area while keeping widgets mainly for rows near
 * the viewport. The slivers share one flat array of slots, and a running sum of heights gives each
 * row's place; heights are estimates until a row is built and measured. Model signals and
 * scrolling change slots or scrollY and mark the layout dirty; layout() then builds, measures,
 * releases and places rows and emits laidOut. Removed rows can stay as ghosts while they shrink,
 * so model rows and slots must be converted with relativeSlotOf and rowOfRelativeSlot.
 */
#include "core/presentation/widgets/lists/sliver_scroll_view.h"

#include "core/presentation/widgets/lists/pointer_watcher.h"
#include "core/presentation/widgets/lists/sliver.h"
#include "core/presentation/widgets/lists/transition_list_item.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Height assumed for the rows of a kind until the first of them has been measured.
constexpr int defaultEstimate = 40;
// The rows' widgets sit on one canvas that moves as the view scrolls, so that scrolling moves one
// widget, not every row. The canvas reaches this far on either side of the part in view (widget
// coordinates are limited) and is re-based when the view scrolls past it.
constexpr int canvasReach = 2'000'000;
// Once this many spare hosts of a kind are parked, releaseHost deletes further ones.
constexpr size_t poolLimitPerKind = 16;

// State of a row that is built, moving, pinned or on its way in or out.
struct RowState
{
    TransitionListItem *host = nullptr;
    QVariantAnimation *transition = nullptr;
    // Share of the natural height that the row takes up: 0 is closed, 1 is full size.
    qreal progress = 1;
    // Vertical shift in pixels. It changes where the host is drawn, not the offsets of this or
    // other rows.
    qreal translation = 0;
    bool ghost = false; // removed from the model, shrinking away
    bool pinned = false;
    bool stale = false; // the model changed the row: build its widget again

    ~RowState()
    {
        // The animation's slots hold a raw pointer to this state, so they are disconnected first.
        // deleteLater is used because the state can go while the animation is still emitting a
        // signal.
        if (transition) {
            transition->disconnect();
            transition->stop();
            transition->deleteLater();
        }
    }
    // A state with nothing left to remember can be dropped, so that an ordinary row away from the
    // window costs only its Slot.
    bool idle() const { return !host && !transition && translation == 0 && !pinned && !ghost; }
};

// One row of content, live or ghost. The state sits on the heap, so a pointer to it stays valid
// when the vector grows or the slot moves to another index.
struct Slot
{
    int height = 0; // natural height once measured
    // Index into estimates and key of the pool, as given by kindIndex; not the value of
    // Sliver::rowKind.
    quint16 kind = 0;
    bool measured = false;
    std::unique_ptr<RowState> state;
};

struct SliverEntry
{
    QPointer<Sliver> sliver;
    int firstSlot = 0;
    // Live rows plus ghosts, so it can be larger than the model's row count.
    int slotCount = 0;
    std::vector<int> ghosts; // slots (relative to firstSlot) of removed rows still shrinking, ascending
    std::vector<QMetaObject::Connection> connections;
};

} // namespace

struct SliverScrollView::Private
{
    SliverScrollView *q = nullptr;
    QWidget *canvas = nullptr;
    int canvasBase = 0; // the content y at the canvas's top
    bool placeAll = true; // the built rows' places changed since they were placed
    std::vector<int> justBuilt;
    // In content order and without gaps: firstSlot of an entry is the sum of the slot counts
    // before it. Code that changes a slot count must shift the entries that follow.
    std::vector<SliverEntry> slivers;
    std::vector<Slot> slots;
    std::vector<int> offsets { 0 }; // offsets[i]: content y of slot i; offsets[n]: end of the rows
    // Lowered by invalidateFrom and raised by ensureOffsets. An offset past it must not be read
    // before ensureOffsets has been called for it.
    int validOffsets = 0; // offsets[0 .. validOffsets] are up to date

    // The key is the sliver's address and its own row kind, so equal kinds of two slivers get
    // separate estimates and pools.
    QHash<QPair<quintptr, quintptr>, quint16> kindIndexes;
    std::vector<int> estimates; // by kind index
    std::vector<bool> estimated; // the kind's estimate comes from a measured row
    QHash<quint16, std::vector<TransitionListItem *>> pool;

    QMargins padding;
    bool shrinkWrap = false;
    bool scrollLocked = false;
    int scrollY = 0;
    int lastWidth = -1;
    int builtFirst = 0; // slots [builtFirst, builtLast) were in the built window of the last layout
    int builtLast = 0;
    bool dirty = true;
    bool layoutQueued = false;
    bool inLayout = false;
    bool sweepAll = false; // built rows may lie outside the window: check every row
    bool keptOutside = false; // rows on their way out or pinned rows may be built outside the window
    bool syncingScrollBar = false;
    int transitions = 0;
    int lastContentHeight = -1;

    std::vector<std::pair<QPointer<QObject>, PointerHandler>> pointerHandlers;
    // The widget that took the press of the mouse button held down now, and where.
    QPointer<QWidget> pressed;
    QPoint pressedAt;

    // --- slots and rows -------------------------------------------------------------------------

    int entryIndexOf(const Sliver *sliver) const
    {
        for (size_t i = 0; i < slivers.size(); ++i) {
            if (slivers[i].sliver == sliver)
                return int(i);
        }
        return -1;
    }

    // The entries lie end to end, so the first one that ends past the slot contains it. Slivers
    // without rows are passed over.
    int entryOfSlot(int slot) const
    {
        for (size_t i = 0; i < slivers.size(); ++i) {
            if (slot < slivers[i].firstSlot + slivers[i].slotCount)
                return int(i);
        }
        return -1;
    }

    // The relative slot of live row `row`; also the place where a row inserted as `row` goes.
    static int relativeSlotOf(const SliverEntry &entry, int row)
    {
        // Each ghost at or before the position pushes it one further. With ghosts at slots 1 and
        // 2, row 0 stays at slot 0 and row 1 goes to slot 3. The walk relies on the ghosts being
        // in ascending order.
        int position = row;
        for (int ghost : entry.ghosts) {
            if (ghost <= position)
                ++position;
            else
                break;
        }
        return position;
    }

    // The live row at a relative slot, or -1 for a row on its way out.
    static int rowOfRelativeSlot(const SliverEntry &entry, int relative)
    {
        // The inverse of relativeSlotOf: the ghosts in front are subtracted. With ghosts at 1 and
        // 2, slot 3 is row 1, and slots 1 and 2 give -1.
        int before = 0;
        for (int ghost : entry.ghosts) {
            if (ghost == relative)
                return -1;
            if (ghost > relative)
                break;
            ++before;
        }
        return relative - before;
    }

    // Turns a model row into an index into slots, or -1 for an unknown sliver or a row out of
    // range. The index holds only until slots are next inserted or removed.
    int slotOf(const Sliver *sliver, int row) const
    {
        const int e = entryIndexOf(sliver);
        if (e < 0 || row < 0)
            return -1;
        const SliverEntry &entry = slivers[size_t(e)];
        const int relative = relativeSlotOf(entry, row);
        if (relative >= entry.slotCount)
            return -1;
        return entry.firstSlot + relative;
    }

    quint16 kindIndex(const Sliver *sliver, quintptr kind)
    {
        // A kind keeps its index once it has one, because slots store it. A new kind adds one
        // entry to both estimates and estimated, which keeps the two vectors the same length.
        const auto key = qMakePair(quintptr(sliver), kind);
        auto found = kindIndexes.constFind(key);
        if (found != kindIndexes.constEnd())
            return found.value();
        const quint16 index = quint16(estimates.size());
        kindIndexes.insert(key, index);
        estimates.push_back(defaultEstimate);
        estimated.push_back(false);
        return index;
    }

    // An unmeasured slot reads the estimate of its kind each time, so a new estimate changes its
    // height without touching the slot. The offsets then have to be invalidated.
    int naturalHeight(const Slot &slot) const { return slot.measured ? slot.height : estimates[slot.kind]; }

    int effectiveHeight(const Slot &slot) const
    {
        const int natural = naturalHeight(slot);
        if (!slot.state || slot.state->progress >= 1)
            return natural;
        // A 40 pixel row at progress 0.25 takes 10 pixels. The offsets are built from this height,
        // so the rows below slide along as it changes.
        return int(std::lround(natural * slot.state->progress));
    }

    void invalidateFrom(int slot)
    {
        // offsets[slot] depends only on the slots before it and stays valid; those after it do
        // not. The hosts have to be placed again because the rows below may have moved.
        validOffsets = std::min(validOffsets, std::max(0, slot));
        placeAll = true;
    }

    // Extends the running sum from the last valid offset up to offsets[upTo], so repeated calls
    // cost little when nothing was invalidated. With a top padding of 8 and rows of 40 and 30 the
    // offsets are 8, 48 and 78.
    void ensureOffsets(int upTo)
    {
        upTo = std::min(upTo, int(slots.size()));
        offsets.resize(slots.size() + 1);
        offsets[0] = padding.top();
        for (int i = validOffsets; i < upTo; ++i)
            offsets[size_t(i) + 1] = offsets[size_t(i)] + effectiveHeight(slots[size_t(i)]);
        validOffsets = std::max(validOffsets, upTo);
    }

    int rowsEnd()
    {
        ensureOffsets(int(slots.size()));
        return offsets[slots.size()];
    }

    int contentHeight() { return rowsEnd() + padding.bottom(); }

    int viewportHeight() const { return q->viewport()->height(); }

    // A shrink-wrapped view is as tall as its content and so has nothing to scroll. Otherwise the
    // value rests partly on estimates and can change as rows are measured.
    int maximumScroll() { return shrinkWrap ? 0 : std::max(0, contentHeight() - viewportHeight()); }

    // First slot whose bottom lies below `y`.
    int slotAtY(int y)
    {
        ensureOffsets(int(slots.size()));
        // The search runs over the bottoms of the slots. With offsets 0, 40, 80 and 120, y = 40
        // finds the bottom 80 and gives slot 1; y = 200 finds none and gives 3, the number of
        // slots.
        auto it = std::upper_bound(offsets.begin() + 1, offsets.end(), y);
        return std::min(int(it - offsets.begin()) - 1, int(slots.size()));
    }

    void shiftEntriesAfter(int entry, int delta)
    {
        for (size_t i = size_t(entry) + 1; i < slivers.size(); ++i)
            slivers[i].firstSlot += delta;
    }

    // Puts a slot at a relative position and brings everything that counts slots up to date:
    // offsets, ghosts, the entry's slot count, the entries behind it and the built window. Adding
    // to slots without these steps would make rows and slots disagree.
    void insertSlot(int entry, int relative, Slot slot)
    {
        SliverEntry &e = slivers[size_t(entry)];
        const int at = e.firstSlot + relative;
        slots.insert(slots.begin() + at, std::move(slot));
        // The 0 is a filler: invalidateFrom(at) marks this offset and the ones after it as out of
        // date.
        offsets.insert(offsets.begin() + at + 1, 0);
        invalidateFrom(at);
        for (int &ghost : e.ghosts) {
            if (ghost >= relative)
                ++ghost;
        }
        ++e.slotCount;
        shiftEntriesAfter(entry, 1);
        // An insertion at or before the built window shifts it, and one inside widens it, so the
        // next layout still finds the built rows it may have to release.
        if (at <= builtFirst) {
            ++builtFirst;
            ++builtLast;
        } else if (at < builtLast) {
            ++builtLast;
        }
    }

    // The reverse of insertSlot. The slot is moved out with its state, host and running animation
    // intact; the caller either puts it back elsewhere or passes it to dropState.
    Slot takeSlot(int entry, int relative)
    {
        SliverEntry &e = slivers[size_t(entry)];
        const int at = e.firstSlot + relative;
        Slot slot = std::move(slots[size_t(at)]);
        slots.erase(slots.begin() + at);
        offsets.erase(offsets.begin() + at + 1);
        invalidateFrom(at);
        for (int &ghost : e.ghosts) {
            if (ghost > relative)
                --ghost;
        }
        --e.slotCount;
        shiftEntriesAfter(entry, -1);
        // A slot taken from before the window shifts it back by one; one taken from inside
        // shortens it.
        if (at < builtFirst) {
            --builtFirst;
            --builtLast;
        } else if (at < builtLast) {
            --builtLast;
        }
        return slot;
    }

    // --- widgets --------------------------------------------------------------------------------

    void releaseHost(Slot &slot)
    {
        if (!slot.state || !slot.state->host)
            return;
        TransitionListItem *host = slot.state->host;
        slot.state->host = nullptr;
        // leave() makes a departing host ignore the mouse. This is undone here, since the host may
        // next serve a live row.
        host->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        std::vector<TransitionListItem *> &free = pool[slot.kind];
        // A host without a child has no widget to recycle and is deleted rather than parked.
        if (free.size() < poolLimitPerKind && host->child()) {
            // Parked left of the canvas, out of sight but still shown: showing and hiding a row
            // costs far more than moving it.
            host->move(-host->width() - 1000, 0);
            free.push_back(host);
        } else {
            host->hide();
            host->deleteLater();
        }
    }

    // The transition count is lowered here because the destructor of RowState stops the animation
    // but does not know the count. The host is released first, since the state holds the only
    // pointer to it in the slot.
    void dropState(Slot &slot)
    {
        if (!slot.state)
            return;
        if (slot.state->transition)
            --transitions;
        releaseHost(slot);
        slot.state.reset();
    }

    void releaseIfIdle(Slot &slot)
    {
        if (slot.state && slot.state->idle())
            slot.state.reset();
    }

    // Takes a parked host of the same kind, with its old widget still inside for createRowView to
    // reuse, or makes an empty one on the canvas.
    TransitionListItem *takeHost(quint16 kind)
    {
        std::vector<TransitionListItem *> &free = pool[kind];
        while (!free.empty()) {
            TransitionListItem *host = free.back();
            free.pop_back();
            if (host)
                return host;
        }
        auto *host = new TransitionListItem(canvas);
        // Connected once, when the host is made; the connection stays while the host passes from
        // row to row.
        QObject::connect(host, &TransitionListItem::measureRequested, q, [this] { scheduleLayout(); });
        return host;
    }

    // Builds the widget of a live row (or brings it up to date) and measures it.
    void build(int slotIndex, Sliver *sliver, int row, int width)
    {
        Slot &slot = slots[size_t(slotIndex)];
        if (!slot.state)
            slot.state = std::make_unique<RowState>();
        RowState &state = *slot.state;
        // A row that is already built and not stale keeps its widget, so calling this again for a
        // row in the window costs little. A stale row offers its current widget for reuse instead
        // of one from the pool.
        if (!state.host || state.stale) {
            TransitionListItem *host = state.host ? state.host : takeHost(slot.kind);
            QWidget *recycled = host->child();
            QWidget *view = sliver->createRowView(row, recycled);
            // Getting `recycled` back means that it was updated in place. A different widget
            // replaces it, and the old one is deleted later, as it may still have events under
            // way.
            if (view != recycled) {
                if (QWidget *previous = host->setChild(view)) {
                    previous->hide();
                    previous->deleteLater();
                }
            }
            // The content may have changed even when the widget is the same, so its height has to
            // be taken again.
            host->setNeedsMeasure(true);
            state.host = host;
            state.stale = false;
            if (host->isHidden())
                host->show();
            // When the rows' places have not changed, layout() places only the rows listed here.
            justBuilt.push_back(slotIndex);
        }
        TransitionListItem *host = state.host;
        // A measurement is repeated only when the host asks for it or the slot lost its height,
        // for example after a change of width or data.
        if (host->needsMeasure() || !slot.measured) {
            const int height = host->child() ? TransitionListItem::naturalHeightOf(host->child(), width) : 0;
            host->setNeedsMeasure(false);
            // Taken before the estimate and the slot change, so it is the height that the row had
            // in the layout until now.
            const int before = effectiveHeight(slot);
            // The first measured row of a kind sets the estimate for its unmeasured siblings. If
            // it is 56 rather than 40, the offsets of such rows anywhere in the list change, hence
            // the invalidation from 0.
            if (!estimated[slot.kind]) {
                estimated[slot.kind] = true;
                if (estimates[slot.kind] != height) {
                    estimates[slot.kind] = height;
                    invalidateFrom(0);
                }
            }
            slot.height = height;
            slot.measured = true;
            const int after = effectiveHeight(slot);
            if (after != before) {
                // The test needs the row's own top. If an estimated 40 turns out to be 56 for a
                // row that ended above the viewport, scrollY goes from 500 to 516.
                ensureOffsets(slotIndex + 1);
                // A row above the viewport changed its height: keep the rows on screen in place.
                if (offsets[size_t(slotIndex)] + before <= scrollY && scrollY > 0)
                    scrollY += after - before;
                // offsets[slotIndex + 1] (the end of this row) is the first that moves.
                invalidateFrom(slotIndex);
            }
        }
    }

    void placeHost(int slotIndex, int width)
    {
        Slot &slot = slots[size_t(slotIndex)];
        if (!slot.state || !slot.state->host)
            return;
        RowState &state = *slot.state;
        // Content positions are made relative to the canvas. With scrollY 500 canvasBase is
        // -2,000,000, so a row at offset 600 sits at 2,000,600 on the canvas; the canvas itself
        // sits at -2,000,500, which puts the row at 100 in the viewport.
        const int y = offsets[size_t(slotIndex)] - canvasBase + int(std::lround(state.translation));
        // The host gets both the full height and the progress, while its geometry has the reduced
        // height: a row in transition is shown in less space than its widget needs.
        state.host->setNaturalHeight(naturalHeight(slot));
        state.host->setProgress(state.progress);
        state.host->setGeometry(padding.left(), y, width, effectiveHeight(slot));
    }

    // --- layout ---------------------------------------------------------------------------------

    void scheduleLayout()
    {
        dirty = true;
        // Requests are merged: many model changes in one turn of the event loop lead to one queued
        // layout. A request made during a layout only sets dirty, and layout() schedules another
        // run at its end.
        if (layoutQueued || inLayout)
            return;
        layoutQueued = true;
        QMetaObject::invokeMethod(
            q,
            [this] {
                layoutQueued = false;
                // A direct call to layout() may have done the work in the meantime.
                if (dirty)
                    layout();
            },
            Qt::QueuedConnection);
    }

    void layout()
    {
        // Building rows and setting the scroll bar can lead back here. The slots are in the middle
        // of an update then, so the nested call does nothing.
        if (inLayout)
            return;
        inLayout = true;
        // Cleared before the work starts, so that a change arriving during the layout is not lost.
        dirty = false;
        const int width = std::max(0, q->viewport()->width() - padding.left() - padding.right());
        if (width != lastWidth) {
            lastWidth = width;
            // The slivers hear of the width before the rows are invalidated and built, so a sliver
            // that answers by changing its model has its new slots covered by the loop below.
            for (const SliverEntry &entry : slivers) {
                if (entry.sliver)
                    entry.sliver->setAvailableWidth(width);
            }
            for (Slot &slot : slots) {
                // Heights depend on the width, so they all have to be taken again. Until a row is
                // rebuilt, the estimate of its kind stands in for it.
                slot.measured = false;
                if (slot.state && slot.state->host)
                    slot.state->host->setNeedsMeasure(true);
            }
            invalidateFrom(0);
        }

        int first = 0;
        int last = 0;
        // Measuring rows replaces estimates, which can move the window or the scroll limit, so the
        // window is worked out again until it settles. The limit of four passes keeps rows that
        // change height each time from holding the layout up for good.
        for (int pass = 0; pass < 4; ++pass) {
            const int before = scrollY;
            ensureOffsets(int(slots.size()));
            scrollY = std::clamp(scrollY, 0, maximumScroll());
            // A shrink-wrapped view treats its whole content as visible, so all rows are built.
            const int visible = shrinkWrap ? contentHeight() : viewportHeight();
            first = slotAtY(std::max(0, scrollY - cacheExtent));
            int s = first;
            for (; s < int(slots.size()); ++s) {
                // The build of the slot before may have changed its height, so this slot's top has
                // to be brought up to date before it is compared with the end of the window.
                ensureOffsets(s + 1);
                if (offsets[size_t(s)] >= scrollY + visible + cacheExtent)
                    break;
                const int e = entryOfSlot(s);
                const SliverEntry &entry = slivers[size_t(e)];
                // A ghost gives -1 and is not built: its row is gone from the model, and it goes
                // on showing the widget it had.
                const int row = rowOfRelativeSlot(entry, s - entry.firstSlot);
                if (row >= 0 && entry.sliver)
                    build(s, entry.sliver, row, width);
            }
            last = s;
            ensureOffsets(int(slots.size()));
            // The pass settled if building left the scroll position alone and the measured content
            // still allows it.
            if (scrollY == before && scrollY <= maximumScroll())
                break;
        }
        // The passes may have ended without settling, so the position is limited once more against
        // the final heights.
        scrollY = std::clamp(scrollY, 0, maximumScroll());

        // Hand back the widgets of rows that left the window.
        auto release = [this](int s) {
            Slot &slot = slots[size_t(s)];
            // Ghosts and pinned rows keep their widgets outside the window, the first until their
            // animation ends and the others until they are unpinned.
            if (slot.state && slot.state->host && !slot.state->ghost && !slot.state->pinned) {
                releaseHost(slot);
                releaseIfIdle(slot);
            }
        };
        // Normally only the rows of the last window can have left it, and only they are checked.
        // After moves, resets, pinning or translation a built row can be anywhere, so this one
        // time all slots are checked.
        if (sweepAll) {
            for (int s = 0; s < int(slots.size()); ++s) {
                if (s < first || s >= last)
                    release(s);
            }
            sweepAll = false;
        } else {
            for (int s = std::max(0, builtFirst); s < std::min(builtLast, int(slots.size())); ++s) {
                if (s < first || s >= last)
                    release(s);
            }
        }
        builtFirst = first;
        builtLast = last;

        // The canvas follows the scroll position; rows are placed on it only when their places
        // changed, and new ones as they are built. Rows kept outside the window (on their way out,
        // pinned) are placed too.
        const int base = (scrollY / canvasReach) * canvasReach - canvasReach;
        // With a reach of 2,000,000 and scrollY 4,500,000 the base is 2,000,000, and the canvas
        // covers 2,000,000 to 8,000,000. Crossing a multiple of the reach changes the base and
        // with it the place of each host on the canvas.
        if (base != canvasBase) {
            canvasBase = base;
            placeAll = true;
        }
        canvas->setGeometry(0, canvasBase - scrollY, q->viewport()->width(), 3 * canvasReach);
        if (placeAll) {
            for (int s = first; s < last; ++s)
                placeHost(s, width);
            // Finding hosts outside the window takes a walk over all slots, so it is done only
            // while the flag is set, and the flag is set again only if such a host was found.
            if (keptOutside) {
                keptOutside = false;
                for (int s = 0; s < int(slots.size()); ++s) {
                    const Slot &slot = slots[size_t(s)];
                    if ((s < first || s >= last) && slot.state && slot.state->host) {
                        placeHost(s, width);
                        keptOutside = true;
                    }
                }
            }
            placeAll = false;
        } else {
            for (int s : justBuilt) {
                // An index recorded during the layout can lie past the end if rows were removed
                // since, so it is checked.
                if (s < int(slots.size()))
                    placeHost(s, width);
            }
        }
        justBuilt.clear();

        syncScrollBar();
        const int height = contentHeight();
        // The size hint of a shrink-wrapped view is its content height, so the parent's layout has
        // to ask for it again.
        if (shrinkWrap && height != lastContentHeight)
            q->updateGeometry();
        lastContentHeight = height;
        // Cleared before the signal, so that a receiver can call setScrollOffset or ensureLayout
        // and get a real layout.
        inLayout = false;
        Q_EMIT q->laidOut();
        // Covers changes that came in during the run, such as a resize when the scroll bar
        // appears: the nested layout() returned at once and left dirty set.
        if (dirty)
            scheduleLayout();
    }

    void syncScrollBar()
    {
        QScrollBar *bar = q->verticalScrollBar();
        // Changing the range or value of the bar calls scrollContentsBy. The flag keeps that call
        // from taking a value in between as the new scroll position.
        syncingScrollBar = true;
        // The range is set before the value, since the bar would clamp the value to its old range.
        bar->setRange(0, maximumScroll());
        bar->setPageStep(std::max(1, viewportHeight()));
        bar->setSingleStep(20);
        bar->setValue(scrollY);
        syncingScrollBar = false;
    }

    // --- model changes --------------------------------------------------------------------------

    bool insideViewport(int top, int bottom) const
    {
        // True for any overlap: with scrollY 100 a row from 60 to 101 counts, one from 60 to 100
        // does not.
        return bottom > scrollY && top < scrollY + viewportHeight();
    }

    void startTransition(RowState &state, qreal to)
    {
        // An animation already running is replaced without its finished signal being handled, so
        // the count is lowered here; it goes up again for the new one.
        if (state.transition) {
            state.transition->disconnect();
            state.transition->stop();
            state.transition->deleteLater();
            --transitions;
        }
        auto *animation = new QVariantAnimation;
        // Starting from the present progress keeps the row from jumping: one removed while it is
        // 0.4 open shrinks from 0.4.
        animation->setStartValue(state.progress);
        animation->setEndValue(to);
        animation->setDuration(transitionDurationMs);
        state.transition = animation;
        ++transitions;
        // The address of the state identifies the row for the whole animation, while its slot
        // index can change with each insertion or removal.
        RowState *target = &state;
        QObject::connect(animation, &QVariantAnimation::valueChanged, q,
                         [this, target](const QVariant &value) {
                             target->progress = value.toReal();
                             // The callback does not know the row's current slot, so the offsets
                             // are recomputed from the top.
                             invalidateFrom(0);
                             scheduleLayout();
                         });
        QObject::connect(animation, &QVariantAnimation::finished, q,
                         [this, target] { transitionFinished(target); });
        animation->start();
    }

    // Finds the slot that owns the state and ends its transition: a ghost gives up its slot, any
    // other row stays at full size.
    void transitionFinished(RowState *target)
    {
        for (size_t e = 0; e < slivers.size(); ++e) {
            SliverEntry &entry = slivers[e];
            for (int s = entry.firstSlot; s < entry.firstSlot + entry.slotCount; ++s) {
                Slot &slot = slots[size_t(s)];
                if (slot.state.get() != target)
                    continue;
                --transitions;
                // This runs inside the animation's own finished signal, hence deleteLater. With
                // the pointer cleared and the count lowered here, dropState does not count the
                // same transition twice.
                target->transition->deleteLater();
                target->transition = nullptr;
                if (target->ghost) {
                    const int relative = s - entry.firstSlot;
                    // The ghost's position is erased before takeSlot, which renumbers the ghosts
                    // behind it.
                    entry.ghosts.erase(std::find(entry.ghosts.begin(), entry.ghosts.end(), relative));
                    Slot removed = takeSlot(int(e), relative);
                    removed.state->ghost = false;
                    dropState(removed);
                } else {
                    target->progress = 1;
                    releaseIfIdle(slot);
                }
                invalidateFrom(0);
                scheduleLayout();
                return;
            }
        }
    }

    // A row on its way out still shows what it was, but what a person aims at there is the row that
    // moves into its place: it takes no more clicks, drags or hover, a press begun on it is no
    // click, and the keyboard focus leaves it.
    void leave(TransitionListItem *host)
    {
        host->setAttribute(Qt::WA_TransparentForMouseEvents);
        // pressed is cleared by the exchange, so it is already null while cancelMousePress runs.
        if (pressed && host->isAncestorOf(pressed))
            cancelMousePress(std::exchange(pressed, nullptr), pressedAt);
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !host->isAncestorOf(focus))
            return;
        // The focus goes to the view if it accepts any; otherwise the widget only gives it up.
        if (q->focusPolicy() != Qt::NoFocus)
            q->setFocus(Qt::OtherFocusReason);
        else
            focus->clearFocus();
    }

    // The model holds all the new rows by now, so rowKind can be asked for each of them. Adding
    // slots in ascending order puts each one right after the one before.
    void rowsInserted(int entryIndex, int first, int last)
    {
        const bool animate = slivers[size_t(entryIndex)].sliver->animatesChanges() && q->isVisible();
        for (int row = first; row <= last; ++row) {
            SliverEntry &entry = slivers[size_t(entryIndex)];
            const int relative = relativeSlotOf(entry, row);
            const int at = entry.firstSlot + relative;
            // The top is read before the insertion, which makes the later offsets invalid.
            ensureOffsets(at);
            const int y = offsets[size_t(at)];
            Slot slot;
            slot.kind = kindIndex(entry.sliver, entry.sliver->rowKind(row));
            slot.height = estimates[slot.kind];
            insertSlot(entryIndex, relative, std::move(slot));
            Slot &inserted = slots[size_t(at)];
            // A row that starts in the viewport opens from height 0. One that starts above it adds
            // its estimated height to scrollY, so what is on screen stays put. One below needs
            // neither.
            if (animate && y >= scrollY && y < scrollY + viewportHeight()) {
                inserted.state = std::make_unique<RowState>();
                inserted.state->progress = 0;
                startTransition(*inserted.state, 1);
            } else if (y < scrollY) {
                scrollY += naturalHeight(inserted);
            }
        }
        scheduleLayout();
    }

    void rowsRemoved(int entryIndex, int first, int last)
    {
        const bool animate = slivers[size_t(entryIndex)].sliver->animatesChanges() && q->isVisible();
        // From the last row to the first, so that taking a slot out does not shift the rows still
        // to be handled.
        for (int row = last; row >= first; --row) {
            SliverEntry &entry = slivers[size_t(entryIndex)];
            const int relative = relativeSlotOf(entry, row);
            if (relative >= entry.slotCount)
                continue;
            const int at = entry.firstSlot + relative;
            ensureOffsets(at + 1);
            const int top = offsets[size_t(at)];
            const int bottom = offsets[size_t(at) + 1];
            Slot &slot = slots[size_t(at)];
            // Only a built row in the viewport is worth animating; the others go at once.
            if (animate && slot.state && slot.state->host && insideViewport(top, bottom)) {
                // The slot stays, but its row no longer exists in the model. So it must not be
                // built again, and it must not stay pinned once it has shrunk.
                slot.state->ghost = true;
                slot.state->pinned = false;
                slot.state->stale = false;
                leave(slot.state->host);
                // Inserting at the lower bound keeps the ghosts ascending, as relativeSlotOf and
                // rowOfRelativeSlot need.
                entry.ghosts.insert(std::lower_bound(entry.ghosts.begin(), entry.ghosts.end(), relative),
                                    relative);
                startTransition(*slot.state, 0);
                keptOutside = true;
                continue;
            }
            // A row that ended above the viewport takes its height out of scrollY, so the rows on
            // screen do not move.
            if (bottom <= scrollY)
                scrollY -= bottom - top;
            Slot removed = takeSlot(entryIndex, relative);
            dropState(removed);
        }
        scheduleLayout();
    }

    // The slots are taken out and put back with their states, so a moved row keeps its widget,
    // measured height and running transition.
    void rowsMoved(int entryIndex, int start, int end, int destination)
    {
        const int count = end - start + 1;
        std::vector<Slot> moved;
        // Taken from the end, so the rows before stay where they are; the list is then turned
        // round into model order.
        for (int row = end; row >= start; --row) {
            SliverEntry &entry = slivers[size_t(entryIndex)];
            const int relative = relativeSlotOf(entry, row);
            moved.push_back(takeSlot(entryIndex, relative));
        }
        std::reverse(moved.begin(), moved.end());
        // Qt counts the destination before the rows are taken out. Moving rows 1 to 2 to
        // destination 5 leaves two fewer in front, so they go in at 3.
        const int target = destination > end ? destination - count : destination;
        for (int i = 0; i < count; ++i) {
            SliverEntry &entry = slivers[size_t(entryIndex)];
            insertSlot(entryIndex, relativeSlotOf(entry, target + i), std::move(moved[size_t(i)]));
        }
        // A moved row can land outside the built window with its widget still attached, so the
        // next layout checks all slots.
        sweepAll = true;
        scheduleLayout();
    }

    void rowsChanged(int entryIndex, int first, int last)
    {
        const SliverEntry &entry = slivers[size_t(entryIndex)];
        for (int row = first; row <= last; ++row) {
            const int relative = relativeSlotOf(entry, row);
            if (relative >= entry.slotCount)
                break;
            const int at = entry.firstSlot + relative;
            Slot &slot = slots[size_t(at)];
            // The old height no longer counts, and the estimate is used until the row is built
            // again. A built row keeps its widget on screen as stale until then; rowView does not
            // return it meanwhile.
            slot.measured = false;
            if (slot.state && slot.state->host)
                slot.state->stale = true;
        }
        invalidateFrom(entry.firstSlot + relativeSlotOf(entry, first));
        scheduleLayout();
    }

    // Throws away the entry's slots, ghosts included, and makes new unmeasured ones from the
    // model. addSliver uses it for the first filling too, when there is nothing to drop.
    void reset(int entryIndex)
    {
        SliverEntry &entry = slivers[size_t(entryIndex)];
        // The hosts go to the pool here, so the new rows can reuse their widgets.
        for (int s = entry.firstSlot; s < entry.firstSlot + entry.slotCount; ++s)
            dropState(slots[size_t(s)]);
        const int removedCount = entry.slotCount;
        slots.erase(slots.begin() + entry.firstSlot, slots.begin() + entry.firstSlot + removedCount);
        entry.ghosts.clear();
        const int rows = entry.sliver ? entry.sliver->model()->rowCount() : 0;
        std::vector<Slot> fresh(size_t(std::max(0, rows)));
        for (int row = 0; row < rows; ++row) {
            fresh[size_t(row)].kind = kindIndex(entry.sliver, entry.sliver->rowKind(row));
            fresh[size_t(row)].height = estimates[fresh[size_t(row)].kind];
        }
        slots.insert(slots.begin() + entry.firstSlot, std::make_move_iterator(fresh.begin()),
                     std::make_move_iterator(fresh.end()));
        entry.slotCount = rows;
        // If 10 slots become 7, the slivers behind start 3 slots earlier.
        shiftEntriesAfter(entryIndex, rows - removedCount);
        offsets.assign(slots.size() + 1, 0);
        validOffsets = 0;
        sweepAll = true;
        scheduleLayout();
    }

    void connectSliver(int entryIndex)
    {
        SliverEntry &entry = slivers[size_t(entryIndex)];
        Sliver *sliver = entry.sliver;
        QAbstractItemModel *model = sliver->model();
        // The entry is looked up by sliver when a signal arrives, since its index changes when a
        // sliver before it is removed.
        auto index = [this, sliver] { return entryIndexOf(sliver); };
        entry.connections = {
            QObject::connect(model, &QAbstractItemModel::rowsInserted, q,
                             [this, index](const QModelIndex &parent, int first, int last) {
                                 // Only rows of the root are shown; changes below another row are
                                 // ignored.
                                 if (!parent.isValid() && index() >= 0)
                                     rowsInserted(index(), first, last);
                             }),
            QObject::connect(model, &QAbstractItemModel::rowsRemoved, q,
                             [this, index](const QModelIndex &parent, int first, int last) {
                                 if (!parent.isValid() && index() >= 0)
                                     rowsRemoved(index(), first, last);
                             }),
            QObject::connect(model, &QAbstractItemModel::rowsMoved, q,
                             [this, index](const QModelIndex &parent, int start, int end,
                                           const QModelIndex &destinationParent, int destination) {
                                 if (!parent.isValid() && !destinationParent.isValid() && index() >= 0)
                                     rowsMoved(index(), start, end, destination);
                             }),
            QObject::connect(model, &QAbstractItemModel::dataChanged, q,
                             [this, index](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                                 if (topLeft.isValid() && !topLeft.parent().isValid() && index() >= 0)
                                     rowsChanged(index(), topLeft.row(), bottomRight.row());
                             }),
            QObject::connect(model, &QAbstractItemModel::modelReset, q,
                             [this, index] {
                                 if (index() >= 0)
                                     reset(index());
                             }),
            QObject::connect(model, &QAbstractItemModel::layoutChanged, q,
                             [this, index] {
                                 // A layout change can reorder the rows freely, so the slots are
                                 // made afresh as for a reset. Row transitions in progress are
                                 // dropped.
                                 if (index() >= 0)
                                     reset(index());
                             }),
            QObject::connect(sliver, &QObject::destroyed, q, [this, sliver] { removeSliver(sliver); }),
        };
    }

    void removeSliver(const Sliver *sliver)
    {
        for (size_t i = 0; i < slivers.size(); ++i) {
            // During destroyed the QPointer already reads null, so an entry with a null pointer is
            // taken as the one that goes. The address passed in serves only for comparison and is
            // not followed.
            if (slivers[i].sliver != sliver && slivers[i].sliver)
                continue;
            SliverEntry &entry = slivers[i];
            for (const auto &connection : entry.connections)
                QObject::disconnect(connection);
            // The hosts reach the pool here, before the loop over the kinds below empties it.
            for (int s = entry.firstSlot; s < entry.firstSlot + entry.slotCount; ++s)
                dropState(slots[size_t(s)]);
            slots.erase(slots.begin() + entry.firstSlot, slots.begin() + entry.firstSlot + entry.slotCount);
            // The slot count is needed for the shift, so the entry is erased only afterwards.
            shiftEntriesAfter(int(i), -entry.slotCount);
            slivers.erase(slivers.begin() + qsizetype(i));
            // The recycled widgets of that sliver cannot serve any other.
            for (auto it = kindIndexes.begin(); it != kindIndexes.end(); ++it) {
                if (it.key().first == quintptr(sliver)) {
                    for (TransitionListItem *host : pool.take(it.value()))
                        host->deleteLater();
                }
            }
            offsets.assign(slots.size() + 1, 0);
            validOffsets = 0;
            sweepAll = true;
            scheduleLayout();
            return;
        }
    }
};

SliverScrollView::SliverScrollView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , d(std::make_unique<Private>())
{
    d->q = this;
    d->canvas = new QWidget(viewport());
    d->canvas->setAttribute(Qt::WA_NoSystemBackground);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    new PointerWatcher(viewport(), [this](QWidget *receiver, QMouseEvent *event) {
        // A double click arrives in place of the second press, so it counts as one. The press is
        // recorded before the handlers run, so it is known even when one of them consumes the
        // event.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            d->pressed = receiver;
            d->pressedAt = event->globalPosition().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton) {
            d->pressed = nullptr;
        }
        // A handler may add another one while it runs, so the loop works on a copy.
        const auto handlers = d->pointerHandlers;
        for (const auto &[owner, handler] : handlers) {
            // Handlers whose owner is gone are passed over; the first that returns true ends the
            // walk.
            if (owner && handler(receiver, event))
                return true;
        }
        return false;
    });
}

SliverScrollView::~SliverScrollView()
{
    // d is destroyed before the QObject base drops its connections, so a signal from a model or
    // sliver in between would reach freed state. Disconnecting here rules that out.
    for (const SliverEntry &entry : d->slivers) {
        for (const auto &connection : entry.connections)
            disconnect(connection);
    }
    // Destroys the row states and stops their animations while the view and d still exist.
    d->slots.clear();
}

void SliverScrollView::addSliver(Sliver *sliver)
{
    SliverEntry entry;
    entry.sliver = sliver;
    entry.firstSlot = int(d->slots.size());
    // The entry goes in empty, after the rows already there, and reset then fills it. It must be
    // in the list first, because both calls below find it by index.
    d->slivers.push_back(std::move(entry));
    d->connectSliver(int(d->slivers.size()) - 1);
    d->reset(int(d->slivers.size()) - 1);
}

QMargins SliverScrollView::contentPadding() const
{
    return d->padding;
}

void SliverScrollView::setContentPadding(const QMargins &padding)
{
    d->padding = padding;
    // A width of -1 makes the next layout treat the width as changed, so slivers are told of it
    // and rows measured again.
    d->lastWidth = -1;
    d->invalidateFrom(0);
    d->scheduleLayout();
}

bool SliverScrollView::shrinkWrap() const
{
    return d->shrinkWrap;
}

void SliverScrollView::setShrinkWrap(bool shrinkWrap)
{
    d->shrinkWrap = shrinkWrap;
    setVerticalScrollBarPolicy(shrinkWrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // A fixed vertical policy makes the parent's layout follow sizeHint, which is the content
    // height in this mode.
    setSizePolicy(QSizePolicy::Preferred, shrinkWrap ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    updateGeometry();
    d->scheduleLayout();
}

bool SliverScrollView::isScrollLocked() const
{
    return d->scrollLocked;
}

void SliverScrollView::setScrollLocked(bool locked)
{
    d->scrollLocked = locked;
    // Disables the bar only. The wheel and the keys are held back in their event handlers, and
    // setScrollOffset still works while locked.
    verticalScrollBar()->setEnabled(!locked);
}

int SliverScrollView::scrollOffset() const
{
    return d->scrollY;
}

void SliverScrollView::setScrollOffset(int offset)
{
    const int clamped = std::clamp(offset, 0, d->maximumScroll());
    if (clamped == d->scrollY)
        return;
    d->scrollY = clamped;
    d->dirty = true;
    // Done at once rather than queued, so a caller can ask for the widgets of the new rows right
    // after. Measuring may correct the position, so the signal carries the value after the layout.
    d->layout();
    Q_EMIT scrollOffsetChanged(d->scrollY);
}

int SliverScrollView::maximumScrollOffset()
{
    return d->maximumScroll();
}

int SliverScrollView::contentHeight()
{
    return d->contentHeight();
}

void SliverScrollView::ensureLayout()
{
    // Also runs the first layout, before which lastWidth is negative.
    if (d->dirty || d->lastWidth < 0)
        d->layout();
}

// The place of a row relative to the viewport, from its estimate if it is not built: offset 600 at
// scrollY 500 gives top 100. The translation is not included; an unknown row gives a null
// rectangle.
QRect SliverScrollView::rowGeometry(const Sliver *sliver, int row)
{
    ensureLayout();
    const int s = d->slotOf(sliver, row);
    if (s < 0)
        return {};
    d->ensureOffsets(s + 1);
    const Slot &slot = d->slots[size_t(s)];
    return QRect(d->padding.left(), d->offsets[size_t(s)] - d->scrollY, std::max(0, d->lastWidth),
                 d->effectiveHeight(slot));
}

// Null for a row without a widget and also for a stale one, whose widget still shows the old data.
QWidget *SliverScrollView::rowView(const Sliver *sliver, int row) const
{
    const int s = d->slotOf(sliver, row);
    if (s < 0)
        return nullptr;
    const Slot &slot = d->slots[size_t(s)];
    return slot.state && slot.state->host && !slot.state->stale ? slot.state->host->child() : nullptr;
}

int SliverScrollView::rowOf(const Sliver *sliver, const QWidget *widget) const
{
    const QWidget *host = widget;
    // Climbs from any widget inside a row to the host that sits directly on the canvas. A widget
    // outside the canvas runs out of parents and gives -1, as does one in a ghost.
    while (host && host->parentWidget() != d->canvas)
        host = host->parentWidget();
    if (!host)
        return -1;
    const int e = d->entryIndexOf(sliver);
    if (e < 0)
        return -1;
    const SliverEntry &entry = d->slivers[size_t(e)];
    for (int s = entry.firstSlot; s < entry.firstSlot + entry.slotCount; ++s) {
        const Slot &slot = d->slots[size_t(s)];
        if (slot.state && slot.state->host == host)
            return Private::rowOfRelativeSlot(entry, s - entry.firstSlot);
    }
    return -1;
}

// Rows in ascending order. They can include rows outside the viewport, such as pinned ones or
// those in the cache area; ghosts are left out.
QList<int> SliverScrollView::builtRows(const Sliver *sliver) const
{
    QList<int> rows;
    const int e = d->entryIndexOf(sliver);
    if (e < 0)
        return rows;
    const SliverEntry &entry = d->slivers[size_t(e)];
    for (int s = entry.firstSlot; s < entry.firstSlot + entry.slotCount; ++s) {
        const Slot &slot = d->slots[size_t(s)];
        if (slot.state && slot.state->host && !slot.state->ghost)
            rows.append(Private::rowOfRelativeSlot(entry, s - entry.firstSlot));
    }
    return rows;
}

qreal SliverScrollView::rowTranslation(const Sliver *sliver, int row) const
{
    const int s = d->slotOf(sliver, row);
    if (s < 0 || !d->slots[size_t(s)].state)
        return 0;
    return d->slots[size_t(s)].state->translation;
}

void SliverScrollView::setRowTranslation(const Sliver *sliver, int row, qreal dy)
{
    const int s = d->slotOf(sliver, row);
    if (s < 0)
        return;
    Slot &slot = d->slots[size_t(s)];
    // A row without state has no translation, so setting 0 need not create one.
    if (!slot.state) {
        if (dy == 0)
            return;
        slot.state = std::make_unique<RowState>();
    }
    slot.state->translation = dy;
    // No offset changes here, so the placing of hosts has to be asked for explicitly.
    d->placeAll = true;
    d->releaseIfIdle(slot);
    d->sweepAll = true;
    d->scheduleLayout();
}

// Keeps a widget the row already has; it does not build one for a row outside the window. After
// unpinning, the full sweep lets the next layout release a widget outside the window.
void SliverScrollView::setRowPinned(const Sliver *sliver, int row, bool pinned)
{
    const int s = d->slotOf(sliver, row);
    if (s < 0)
        return;
    Slot &slot = d->slots[size_t(s)];
    if (!slot.state) {
        if (!pinned)
            return;
        slot.state = std::make_unique<RowState>();
    }
    slot.state->pinned = pinned;
    // Only ever set here; the layout clears it once no host is left outside the window.
    d->keptOutside = d->keptOutside || pinned;
    d->sweepAll = true;
    d->scheduleLayout();
}

int SliverScrollView::transitionCount() const
{
    return d->transitions;
}

void SliverScrollView::addPointerHandler(QObject *owner, PointerHandler handler)
{
    // Entries whose owner has been destroyed are removed when a new handler is added.
    std::erase_if(d->pointerHandlers, [](const auto &entry) { return entry.first.isNull(); });
    d->pointerHandlers.emplace_back(owner, std::move(handler));
}

QSize SliverScrollView::sizeHint() const
{
    if (!d->shrinkWrap)
        return QAbstractScrollArea::sizeHint();
    const QMargins frame = contentsMargins();
    return QSize(QAbstractScrollArea::sizeHint().width(), d->contentHeight() + frame.top() + frame.bottom());
}

QSize SliverScrollView::minimumSizeHint() const
{
    if (!d->shrinkWrap)
        return QAbstractScrollArea::minimumSizeHint();
    // The minimum height equals the hint, so a parent layout cannot squeeze the view below its
    // content.
    return QSize(QAbstractScrollArea::minimumSizeHint().width(), sizeHint().height());
}

// The deltas are not used: the bar's value is the position itself. Instead of shifting the
// viewport's children, layout() moves the canvas and builds the rows that come into sight.
void SliverScrollView::scrollContentsBy(int, int)
{
    if (d->syncingScrollBar)
        return;
    const int value = verticalScrollBar()->value();
    // A value that matches scrollY brings nothing new and causes no signal.
    if (value == d->scrollY)
        return;
    d->scrollY = value;
    d->dirty = true;
    d->layout();
    Q_EMIT scrollOffsetChanged(d->scrollY);
}

void SliverScrollView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A resize that comes in the middle of a layout leaves dirty set, and the running layout
    // schedules another when it ends.
    d->dirty = true;
    d->layout();
}

bool SliverScrollView::viewportEvent(QEvent *event)
{
    // While locked, the wheel goes straight to wheelEvent, which reports it through lockedWheel
    // instead of scrolling.
    if (event->type() == QEvent::Wheel && d->scrollLocked) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void SliverScrollView::wheelEvent(QWheelEvent *event)
{
    if (d->scrollLocked) {
        Q_EMIT lockedWheel(event->angleDelta());
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void SliverScrollView::keyPressEvent(QKeyEvent *event)
{
    if (d->scrollLocked) {
        // An ignored key goes on to the parent widget, so an outer view can act on it.
        event->ignore();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void SliverScrollView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    d->scheduleLayout();
}
