/*
 * Turns a press-and-hold drag on one sliver's rows into move requests. The gesture calls
 * canStart() at the press, dragStarted() after the hold, dragMoved() on moves and drop() at the
 * release; changing the order is left to the move callback. The copy's position is kept in
 * viewport coordinates in m_proxyX and m_proxyY, and positionCheck() compares it with the built
 * rows after moves and scrolling. The dragged row is followed by a persistent model index and its
 * key, as its row number can change with an accepted move. A non-empty m_draggingKey is what marks
 * a running drag.
 */
#include "core/presentation/widgets/lists/reorderable_list.h"

#include "core/presentation/widgets/delayed_call.h"
#include "core/presentation/widgets/lists/drag_proxy.h"
#include "core/presentation/widgets/lists/lazy_list_row.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/lists/row_drag_gesture.h"
#include "core/presentation/widgets/lists/sliver.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QEasingCurve>
#include <QtCore/QVariantAnimation>
#include <QtWidgets/QGraphicsOpacityEffect>

#include <cmath>

namespace {

// The usual ease-in-out curve: a cubic from (0.42, 0) to (0.58, 1).
QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

ReorderableList::ReorderableList(SliverScrollView *view, Sliver *sliver, int dragDelayMs, ItemProvider items,
                                 Callbacks callbacks, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_sliver(sliver)
    , m_items(std::move(items))
    , m_callbacks(std::move(callbacks))
    , m_dragDropManager(view)
{
    RowDragGesture::Handlers handlers;
    handlers.canStart = [this](int row, QWidget *, QPoint global) { return canStart(row, global); };
    handlers.started = [this](int row, QPoint, QPoint) { dragStarted(row); };
    handlers.moved = [this](QPoint global, QPoint delta) { dragMoved(global, delta); };
    handlers.ended = [this](QPoint) { drop(); };
    m_gesture = new RowDragGesture(view, sliver, dragDelayMs, std::move(handlers), this);

    m_autoScrollStep.setSingleShot(true);
    m_autoScrollStep.setInterval(autoScrollStepMs);
    // A step arms the next one through autoScrollCheck(), so scrolling goes on while the pointer
    // rests beyond an edge. positionCheck() comes first, since scrolling may have brought other
    // rows under the copy.
    connect(&m_autoScrollStep, &QTimer::timeout, this, [this] {
        m_autoScrollToken.reset();
        if (m_view)
            m_view->setScrollOffset(m_autoScrollTarget);
        if (isDragging() && !m_outside) {
            positionCheck();
            autoScrollCheck();
        }
    });
}

ReorderableList::~ReorderableList()
{
    // When destroyed in mid-drag, the list still has to give the row back its visibility and take
    // off its pin, because drop() will not run.
    if (isDragging()) {
        showPlaceholder(false);
        if (m_view && m_draggedRow.isValid())
            m_view->setRowPinned(m_sliver, m_draggedRow.row(), false);
    }
    delete m_proxy;
}

void ReorderableList::setCanStart(std::function<bool()> test)
{
    m_canStart = std::move(test);
}

void ReorderableList::setOutsideTest(std::function<bool(QPoint)> test)
{
    m_outsideTest = std::move(test);
}

void ReorderableList::setOutsidePicture(QPixmap picture, QPoint hotSpot)
{
    m_outsidePicture = std::move(picture);
    m_outsideHotSpot = hotSpot;
}

// Runs at the press, before the hold delay, so it only notes what a later drag needs: the row's
// key, to recognise the row again, and the pointer's offset from the row's top-left corner, which
// dragMoved() uses to probe drop targets when there is no picture for outside.
bool ReorderableList::canStart(int row, QPoint globalPosition)
{
    if (m_canStart && !m_canStart())
        return false;
    if (isDragging())
        return false;
    const std::optional<ReorderableItem> item = m_items(row);
    if (!item)
        return false;
    m_pendingKey = item->key;
    m_lastReportedKey.clear();
    const QRect place = m_view->rowGeometry(m_sliver, row);
    m_pointerDownInRow = globalPosition - m_view->viewport()->mapToGlobal(place.topLeft());
    return true;
}

void ReorderableList::dragStarted(int row)
{
    if (!m_view || isDragging())
        return;
    std::optional<ReorderableItem> item = m_items(row);
    // The rows may have changed during the hold delay; if this row number now belongs to another
    // key, no drag begins.
    if (!item || item->key != m_pendingKey)
        return;
    m_draggingKey = m_pendingKey;
    m_draggedItem = std::move(item);
    m_draggedRow = QPersistentModelIndex(m_sliver->model()->index(row, 0));
    m_outside = false;
    if (m_draggedItem->dragStarted)
        m_draggedItem->dragStarted();

    m_view->setRowPinned(m_sliver, row, true);
    const QRect place = m_view->rowGeometry(m_sliver, row);
    m_proxyX = place.x();
    m_proxyY = place.y();
    m_rowSize = place.size();
    if (!m_proxy)
        m_proxy = new DragProxy(m_view);
    // Out of the list the row travels as a small label below and right of the pointer, so that the
    // day or the project under the pointer stays in sight; a list may give its own picture.
    m_dragOutPicture = m_outsidePicture;
    m_dragOutHotSpot = m_outsideHotSpot;
    if (m_dragOutPicture.isNull() && m_draggedItem->dragData && m_draggedItem->dragData->item)
        m_dragOutPicture = DragProxy::labelPicture(shownRow(m_draggedItem->dragData->item)->title,
                                                   m_view->font(), m_view->devicePixelRatioF());
    // placeProxy() subtracts the hot spot from the pointer, so a negative one puts the label right
    // of and below it: a pointer at (300, 200) gives a label at (314, 214).
    if (!m_dragOutPicture.isNull() && m_outsidePicture.isNull())
        m_dragOutHotSpot = -QPoint(dragOutPictureOffset, dragOutPictureOffset);
    QWidget *rowView = m_view->rowView(m_sliver, row);
    // The row is grabbed before it becomes the placeholder; afterwards its zero opacity would make
    // the copy blank.
    m_proxy->showPicture(rowView ? rowView->grab() : QPixmap(), m_rowSize);
    placeProxy();
    showPlaceholder(true);

    m_scrollConnection =
        connect(m_view, &SliverScrollView::scrollOffsetChanged, this, [this] { positionCheck(); });
    // A row that the list builds anew while it is dragged stays a placeholder, and the copy under
    // the pointer shows it as it is now (a change of its index alone changes nothing).
    m_changeConnection =
        connect(m_sliver->model(), &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &first, const QModelIndex &last, const QList<int> &roles) {
                    // An empty role list means that any role may have changed. The new picture
                    // waits for the next layout, as the row's widget may be rebuilt until then.
                    const bool contentChanged = roles.isEmpty() || roles.contains(Qt::DisplayRole);
                    const int row = m_draggedRow.row();
                    if (contentChanged && row >= first.row() && row <= last.row())
                        m_rowChanged = true;
                });
    m_layoutConnection = connect(m_view, &SliverScrollView::laidOut, this, [this] {
        // The layout may have given the row a new widget, which has to be made invisible in its
        // turn.
        showPlaceholder(true);
        if (m_rowChanged)
            refreshProxy();
    });
}

void ReorderableList::dragMoved(QPoint globalPosition, QPoint delta)
{
    if (!isDragging())
        return;
    const bool sideways = m_draggedItem && m_draggedItem->dragData.has_value();
    if (sideways)
        m_proxyX += delta.x();
    m_proxyY += delta.y();
    m_pointer = globalPosition;

    const bool outside =
        sideways && (m_outsideTest ? m_outsideTest(globalPosition) : leftOfList(globalPosition));
    if (outside != m_outside) {
        // Set before the picture changes, because refreshProxy() leaves the copy alone while the
        // row is outside with a label.
        m_outside = outside;
        if (!m_dragOutPicture.isNull() && m_proxy) {
            if (outside) {
                m_autoScrollStep.stop();
                m_autoScrollToken.reset();
                m_proxy->showPicture(m_dragOutPicture, m_dragOutPicture.deviceIndependentSize().toSize());
            } else {
                refreshProxy();
            }
        }
        if (outside && m_callbacks.dragLeft)
            m_callbacks.dragLeft();
        else if (!outside && m_callbacks.dragReturned)
            m_callbacks.dragReturned();
    }
    placeProxy();
    if (!m_outside) {
        m_dragDropManager.resetDragTarget();
        positionCheck();
        autoScrollCheck();
        return;
    }
    const QPoint probe = m_dragOutPicture.isNull()
        ? DragTargetTracker::rowProbePoint(globalPosition, m_pointerDownInRow)
        : globalPosition;
    m_dragDropManager.moveProbeTo(probe, *m_draggedItem->dragData);
}

bool ReorderableList::leftOfList(QPoint globalPointer) const
{
    return m_view && globalPointer.x() < m_view->viewport()->mapToGlobal(QPoint(0, 0)).x();
}

// Finds the rows the copy has passed and offers the one it passed by the least. Example: rows are
// 40 high, the dragged one has its top at 100 and the copy is at 170, so the copy's bottom is at
// 210. The rows at 140 and 180 have their middles at 160 and 200; both are passed, by 50 and 10,
// so the second wins. If the move is accepted, both rows slide.
void ReorderableList::positionCheck()
{
    if (!isDragging() || !m_view || !m_draggedRow.isValid())
        return;
    m_view->ensureLayout();
    const int draggedRow = m_draggedRow.row();
    const QRect place = m_view->rowGeometry(m_sliver, draggedRow);
    const qreal top = place.top();
    const qreal height = place.height();
    const qreal proxy = m_proxyY;

    std::vector<Approved> approved;
    const Approved *winner = nullptr;
    const bool movingUp = proxy < top;
    for (int row : m_view->builtRows(m_sliver)) {
        if (row == draggedRow)
            continue;
        const std::optional<ReorderableItem> item = m_items(row);
        if (!item)
            continue;
        const QRect other = m_view->rowGeometry(m_sliver, row);
        const qreal middle = other.top() + other.height() / 2.0;
        // Going up, the copy's top edge has to cross a row's middle; going down, its bottom edge.
        // The test against the dragged row's own top leaves out rows on the other side.
        if (movingUp) {
            if (other.top() <= top && proxy < middle)
                approved.push_back(
                    { QPersistentModelIndex(m_sliver->model()->index(row, 0)), item->key, middle - proxy });
        } else {
            const qreal bottom = proxy + height;
            if (other.top() >= top && bottom > middle)
                approved.push_back(
                    { QPersistentModelIndex(m_sliver->model()->index(row, 0)), item->key, bottom - middle });
        }
    }
    for (const Approved &candidate : approved) {
        if (!winner || candidate.distance < winner->distance)
            winner = &candidate;
    }
    if (!winner || winner->key == m_draggingKey || winner->key == m_lastReportedKey)
        return;
    m_lastReportedKey = winner->key;
    if (!m_callbacks.move || !m_callbacks.move(m_draggingKey, winner->key))
        return; // asked once; the same refusal is not asked again until another row wins
    // The new order shifts these rows by the dragged row's height at once; starting them at the
    // opposite offset lets them slide from where they were. When the dragged row goes down they
    // shift up, so they start at +height.
    for (const Approved &row : approved)
        adjustTranslation(row.row, row.key, movingUp ? -height : height, height);
    // After an accepted move the same row may be offered again, so that dragging back over it can
    // reverse the move.
    m_lastReportedKey.clear();
}

// Starts a row displaced by `distance` and lets the displacement run down to 0. A slide still
// running is continued from its current value: at 30 with a bound of 40, a new -40 gives -10,
// while a new +40 gives 70, which is cut to 40, so a row does not start farther off than `bound`.
void ReorderableList::adjustTranslation(const QPersistentModelIndex &row, const QString &key, qreal distance,
                                        qreal bound)
{
    Translation &translation = m_translations[key];
    qreal start = 0;
    if (translation.animation) {
        start = translation.animation->currentValue().toReal();
        translation.animation->stop();
        translation.animation->deleteLater();
    }
    qreal value = start + distance;
    value = value < 0 ? std::clamp(value, -bound, 0.0) : std::clamp(value, 0.0, bound);
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(value);
    animation->setEndValue(0.0);
    animation->setDuration(translationDurationMs);
    animation->setEasingCurve(easeInOut());
    translation.animation = animation;
    translation.row = row;
    auto apply = [this, row](qreal dy) {
        if (m_view && row.isValid())
            m_view->setRowTranslation(m_sliver, row.row(), dy);
    };
    connect(animation, &QVariantAnimation::valueChanged, this,
            [apply](const QVariant &v) { apply(v.toReal()); });
    connect(animation, &QVariantAnimation::finished, this, [this, key, animation, apply] {
        apply(0);
        auto it = m_translations.find(key);
        // A newer slide of the same row may have taken over the entry, which then must stay.
        if (it != m_translations.end() && it->animation == animation)
            m_translations.erase(it);
        animation->deleteLater();
    });
    apply(value);
    animation->start();
}

void ReorderableList::autoScrollCheck()
{
    if (m_autoScrollStep.isActive() || !m_view || !isDragging())
        return;
    const int topEdge = 0;
    const int bottomEdge = m_view->viewport()->height();
    const int position = m_view->scrollOffset();
    const int maximum = m_view->maximumScrollOffset();
    const qreal height = m_rowSize.height();
    int target = position;
    if (m_proxyY < topEdge && position > 0) {
        const qreal overdrag = std::max(topEdge - m_proxyY, 20.0);
        target = std::max(0, int(std::lround(position - overdrag / 10)));
    } else if (m_proxyY + height > bottomEdge && position < maximum) {
        // With a 600 pixel viewport and the copy's bottom at 630, the overdrag is 30 and the step
        // 3 pixels. An overdrag below 20 counts as 20, so a step is at least 2 pixels unless the
        // end of the list is nearer.
        const qreal overdrag = std::max(m_proxyY + height - bottomEdge, 20.0);
        target = std::min(maximum, int(std::lround(position + overdrag / 10)));
    }
    if (std::abs(target - position) < 1)
        return;
    m_autoScrollTarget = target;
    m_autoScrollStep.start();
    m_autoScrollToken = delayed_call::pendingToken();
}

void ReorderableList::drop()
{
    if (!isDragging())
        return;
    if (m_draggedItem && m_draggedItem->dragData && m_dragDropManager.currentTarget())
        m_dragDropManager.handleDragEnd(*m_draggedItem->dragData);
    else
        m_dragDropManager.resetDragTarget();
    m_autoScrollStep.stop();
    m_autoScrollToken.reset();
    disconnect(m_scrollConnection);
    disconnect(m_layoutConnection);
    disconnect(m_changeConnection);
    m_rowChanged = false;

    const QString key = m_draggingKey;
    std::optional<ReorderableItem> item = std::move(m_draggedItem);
    m_draggedItem.reset();
    bool settled = false;
    if (m_view && m_draggedRow.isValid()) {
        // The copy settles onto the row's place at once.
        const std::optional<ReorderableItem> now = m_items(m_draggedRow.row());
        // The row may have been removed or replaced by now; dragEnded is called only if the index
        // still has the same key, dragFinished in either case.
        settled = now && now->key == key;
        showPlaceholder(false);
        m_view->setRowPinned(m_sliver, m_draggedRow.row(), false);
    }
    // The state is cleared before the two callbacks below run, so they find isDragging() false.
    m_draggingKey.clear();
    m_draggedRow = QPersistentModelIndex();
    m_outside = false;
    if (m_proxy)
        m_proxy->hide();
    if (settled && item && item->dragEnded)
        item->dragEnded();
    if (m_callbacks.dragFinished)
        m_callbacks.dragFinished(key);
}

void ReorderableList::refreshProxy()
{
    if (m_outside && !m_dragOutPicture.isNull())
        return; // the row's copy comes back with the row
    m_rowChanged = false;
    QWidget *view =
        m_view && m_draggedRow.isValid() ? m_view->rowView(m_sliver, m_draggedRow.row()) : nullptr;
    if (!view || !m_proxy)
        return;
    showPlaceholder(false);
    const QPixmap picture = view->grab();
    showPlaceholder(true);
    m_proxy->showPicture(picture, m_rowSize);
}

void ReorderableList::placeProxy()
{
    if (!m_proxy || !m_view)
        return;
    if (m_outside && !m_dragOutPicture.isNull()) {
        m_proxy->moveTo(m_pointer - m_dragOutHotSpot);
        return;
    }
    // The lift affects only the drawing: with m_proxyY at 100 and the viewport's top at global 50,
    // the copy is drawn at 140, while positionCheck() goes on using 100.
    m_proxy->moveTo(m_view->viewport()->mapToGlobal(
        QPoint(int(std::lround(m_proxyX)), int(std::lround(m_proxyY)) - proxyLift)));
}

// A graphics effect of zero opacity makes the row invisible while its widget keeps its place and
// size. Setting another effect deletes the previous one, so nullptr both shows the row again and
// frees the effect.
void ReorderableList::showPlaceholder(bool placeholder)
{
    QWidget *view =
        (m_view && m_draggedRow.isValid()) ? m_view->rowView(m_sliver, m_draggedRow.row()) : nullptr;
    if (m_placeholderView && m_placeholderView != view)
        m_placeholderView->setGraphicsEffect(nullptr);
    m_placeholderView = nullptr;
    if (!view)
        return;
    if (!placeholder) {
        view->setGraphicsEffect(nullptr);
        return;
    }
    if (!qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect())) {
        auto *effect = new QGraphicsOpacityEffect(view);
        effect->setOpacity(0);
        view->setGraphicsEffect(effect);
    }
    m_placeholderView = view;
}
