#pragma once

#include "core/presentation/widgets/lists/list_drag_drop_manager.h"
#include "core/presentation/widgets/qv_drag_data.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPersistentModelIndex>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QPixmap>

#include <functional>
#include <memory>
#include <optional>

class DragProxy;
class QVariantAnimation;
class RowDragGesture;
class Sliver;
class SliverScrollView;

// A row that the reorderable list may pick up.
struct ReorderableItem
{
    QString key; // unique among the rows
    // Only a row with drag data moves sideways and can leave the list onto drop targets.
    std::optional<QVDragData> dragData;
    std::function<void()> dragStarted;
    std::function<void()> dragEnded; // the drag of this row has settled
};

// Reordering by press, hold and drag on the rows of one sliver. The dragged row leaves an
// invisible placeholder in its place while a copy of it follows the pointer; rows it passes are
// offered to the move callback and, when it accepts, slide out of the way over 300 ms. Held beyond
// the top or bottom edge, the row scrolls the list in steps of 14 ms. A row with drag data whose
// pointer leaves the list to the left is outside: it no longer reorders but is drawn as a small
// label beside the pointer, enters the drop targets under the pointer and is dropped on the one it
// is released over.
class ReorderableList : public QObject
{
    Q_OBJECT

public:
    static constexpr int translationDurationMs = 300;
    static constexpr int autoScrollStepMs = 14;
    static constexpr int proxyLift = 10; // the copy is drawn this much above the pointer's row
    // Outside the list the label's top-left corner is this far right of and below the pointer.
    static constexpr int dragOutPictureOffset = 14;

    struct Callbacks
    {
        // The dragged row has passed the other row: move it to the other's place? (keys)
        std::function<bool(const QString &draggedKey, const QString &otherKey)> move;
        // Once per drag, whatever its outcome.
        std::function<void(const QString &draggedKey)> dragFinished;
        std::function<void()> dragLeft; // the row is now outside, left of the list
        std::function<void()> dragReturned; // it came back
    };
    // The reorder item of a row, or none for a row that never moves.
    using ItemProvider = std::function<std::optional<ReorderableItem>(int row)>;

    ReorderableList(SliverScrollView *view, Sliver *sliver, int dragDelayMs, ItemProvider items,
                    Callbacks callbacks, QObject *parent = nullptr);
    ~ReorderableList() override;

    // Asked on every press; a press it refuses starts nothing.
    void setCanStart(std::function<bool()> test);
    // Where a row with drag data is outside the list, given the pointer (global); left of the list
    // unless set.
    void setOutsideTest(std::function<bool(QPoint globalPointer)> test);
    // While outside, the copy shows `picture` with the pointer at `hotSpot` of it (a label with the
    // row's title beside the pointer unless set); the drop targets are probed under the pointer.
    void setOutsidePicture(QPixmap picture, QPoint hotSpot);

    bool isDragging() const { return !m_draggingKey.isEmpty(); }
    QString draggingKey() const { return m_draggingKey; }
    bool isOutside() const { return m_outside; }

private:
    struct Translation
    {
        QPointer<QVariantAnimation> animation;
        QPersistentModelIndex row;
    };
    struct Approved
    {
        QPersistentModelIndex row;
        QString key;
        qreal distance;
    };

    bool canStart(int row, QPoint globalPosition);
    bool leftOfList(QPoint globalPointer) const;
    void dragStarted(int row);
    void dragMoved(QPoint globalPosition, QPoint delta);
    void drop();
    void positionCheck();
    void autoScrollCheck();
    void adjustTranslation(const QPersistentModelIndex &row, const QString &key, qreal distance, qreal bound);
    void placeProxy();
    void showPlaceholder(bool placeholder);
    void refreshProxy();

    QPointer<SliverScrollView> m_view;
    QPointer<Sliver> m_sliver;
    ItemProvider m_items;
    Callbacks m_callbacks;
    std::function<bool()> m_canStart;
    std::function<bool(QPoint)> m_outsideTest;
    QPixmap m_outsidePicture;
    QPoint m_outsideHotSpot;
    QPixmap m_dragOutPicture; // what the dragged row shows outside the list
    QPoint m_dragOutHotSpot;
    QPoint m_pointer;
    RowDragGesture *m_gesture = nullptr;
    ListDragDropManager m_dragDropManager;
    QPointer<DragProxy> m_proxy;
    QTimer m_autoScrollStep;
    std::shared_ptr<void> m_autoScrollToken; // counts the waiting step for tests that wait on it
    int m_autoScrollTarget = 0;
    QHash<QString, Translation> m_translations;
    QMetaObject::Connection m_scrollConnection;
    QMetaObject::Connection m_layoutConnection;
    QMetaObject::Connection m_changeConnection;
    bool m_rowChanged = false; // the dragged row was rebuilt: the copy follows

    QString m_pendingKey;
    QPoint m_pointerDownInRow;
    QString m_draggingKey;
    QString m_lastReportedKey;
    QPersistentModelIndex m_draggedRow;
    std::optional<ReorderableItem> m_draggedItem;
    QPointer<QWidget> m_placeholderView;
    qreal m_proxyX = 0;
    qreal m_proxyY = 0;
    QSize m_rowSize;
    bool m_outside = false;
};
