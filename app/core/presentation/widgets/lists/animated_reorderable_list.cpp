/*
 * Lets rows be reordered by dragging and by keyboard through the same steps: reorderItem decides
 * whether a row may move, moveRow changes the model, and dragFinished reports the new order after
 * a delay. Scrolling is locked either by the caller or by a row held outside the list.
 * m_scrollEnabled keeps the caller's wish, so that it can be restored when the row returns or the
 * drag ends. While a row is outside, wheel turns on the locked list go to an enclosing panel.
 */
#include "core/presentation/widgets/lists/animated_reorderable_list.h"

#include "core/presentation/widgets/delayed_call.h"
#include "core/presentation/widgets/lists/drag_auto_scroll_provider.h"
#include "core/presentation/widgets/lists/list_helper.h"
#include "core/presentation/widgets/lists/reorderable_list.h"
#include "core/presentation/widgets/lists/row_keyboard_navigator.h"
#include "core/presentation/widgets/lists/sectioned_list_sliver.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QScrollBar>

AnimatedReorderableList::AnimatedReorderableList(QWidget *parent)
    : SliverScrollView(parent)
    , m_sliver(new SectionedListSliver(this))
{
    setContentPadding(QMargins(0, 0, 0, 8));
    addSliver(m_sliver);

    ReorderableList::Callbacks callbacks;
    callbacks.move = [this](const QString &dragged, const QString &other) { return moveRow(dragged, other); };
    callbacks.dragFinished = [this](const QString &) { dragFinished(); };
    callbacks.dragLeft = [this] { setScrollLocked(true); };
    callbacks.dragReturned = [this] { setScrollLocked(!m_scrollEnabled); };
    m_reorder = new ReorderableList(
        this, m_sliver, dragDelayMs, [this](int row) { return reorderItem(row); }, std::move(callbacks),
        this);
    connect(this, &SliverScrollView::lockedWheel, this, &AnimatedReorderableList::wheelWhileOutside);

    RowKeyboardNavigator::Handlers keys;
    keys.isNavigable = [this](int row) {
        return m_sliver->rowModel()->rowKind(row) == ListRowModel::RowKind::item;
    };
    keys.extraKey = [this](int row, QKeyEvent *event) {
        // Arrow keys can carry the keypad modifier, on macOS in particular, so it is masked out
        // before the comparison; a further modifier such as Shift makes the test fail.
        const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if (modifiers != Qt::ControlModifier || (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down))
            return false;
        moveByKey(row, event->key() == Qt::Key_Up ? -1 : 1);
        return true; // also where the row cannot move: the keys do nothing else here
    };
    m_keys = new RowKeyboardNavigator(this, m_sliver, std::move(keys));
}

AnimatedReorderableList::~AnimatedReorderableList()
{
    // The reordering and the keys watch this view; they go while the view is still whole.
    delete m_reorder;
    delete m_keys;
    m_keys = nullptr;
}

void AnimatedReorderableList::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    // While a row is outside, the list must stay locked; the new value is then applied when the
    // row returns or the drag ends.
    if (!m_reorder->isOutside())
        setScrollLocked(!enabled);
}

bool AnimatedReorderableList::isFixedRow(const QString &uuid)
{
    return uuid == u"1_step_actions" || uuid == u"no_context";
}

bool AnimatedReorderableList::isCompletedTaskOrProject(const ListItemInfo &row)
{
    if (const auto *task = dynamic_cast<const TaskItemInfo *>(&row))
        return task->completed;
    if (const auto *project = dynamic_cast<const ProjectItemInfo *>(&row))
        return project->completed;
    return false;
}

std::optional<ReorderableItem> AnimatedReorderableList::reorderItem(int row) const
{
    // Section-header rows (and the header row) have no item and never move.
    const ListItemRef item = m_sliver->rowModel()->itemAt(row);
    if (!m_reorderable || !item || isFixedRow(item->uuid) || isCompletedTaskOrProject(*item))
        return std::nullopt;
    if (const auto *task = dynamic_cast<const TaskItemInfo *>(item.get()); task && task->isSkipped)
        return std::nullopt;
    ReorderableItem reorderable;
    // moveRow finds rows by this key and not by row number, as the numbers shift while rows move.
    reorderable.key = ListHelper::rowKey(*item);
    if (m_dragOutTest && m_dragOutTest(item->uuid, ListHelper::objectTypeOf(*item)))
        reorderable.dragData = QVDragData { item, true };
    return reorderable;
}

bool AnimatedReorderableList::moveRow(const QString &draggedKey, const QString &otherKey)
{
    // Set before the checks, so that a refused move counts as well when dragFinished decides
    // whether to report.
    m_reordered = true;
    ListRowModel *model = m_sliver->rowModel();
    const QList<ListItemRef> &rows = model->items();
    // These index items(), which has no entries for section headers, and so differ from the row
    // numbers that reorderItem and moveByKey take.
    int from = -1;
    int to = -1;
    for (int i = 0; i < rows.size(); ++i) {
        const QString key = ListHelper::rowKey(*rows.at(i));
        if (from < 0 && key == draggedKey)
            from = i;
        if (to < 0 && key == otherKey)
            to = i;
    }
    // A key that matches no item, such as that of a row no longer in the model, ends the move
    // here.
    if (from < 0 || to < 0)
        return false;
    if (ListHelper::sectionOfItem(from, model->sections()) !=
        ListHelper::sectionOfItem(to, model->sections()))
        return false;
    model->moveItem(from, to);
    return true;
}

void AnimatedReorderableList::dragFinished()
{
    if (m_reordered) {
        m_reordered = false;
        // The items are read when the delay ends, so moves made in the meantime are part of the
        // order reported.
        delayed_call::start(reorderReportDelayMs, this, [this] {
            if (m_reorderFinished)
                m_reorderFinished(m_sliver->rowModel()->items());
        });
    }
    setScrollLocked(!m_scrollEnabled);
}

bool AnimatedReorderableList::moveByKey(int row, int direction)
{
    if (m_reorder->isDragging())
        return false;
    const std::optional<ReorderableItem> moved = reorderItem(row);
    // The neighbour must be a movable row of the same section (a section header is not).
    const std::optional<ReorderableItem> other = reorderItem(row + direction);
    // moveRow is reached only when both rows may move, and it also refuses a pair from different
    // sections.
    if (!moved || !other || !moveRow(moved->key, other->key))
        return false;
    // The current row follows the moved one: after row 5 moves up, row 4 is current.
    m_keys->setCurrentRow(row + direction);
    dragFinished();
    return true;
}

void AnimatedReorderableList::wheelWhileOutside(QPoint angleDelta)
{
    // A lock set through setScrollEnabled can bring wheel turns here too; those are dropped.
    if (!m_reorder->isOutside())
        return;
    DragAutoScrollProvider *provider = nullptr;
    for (QWidget *ancestor = parentWidget(); ancestor && !provider; ancestor = ancestor->parentWidget())
        provider = dynamic_cast<DragAutoScrollProvider *>(ancestor);
    QScrollBar *bar = provider ? provider->dragAutoScrollBar() : nullptr;
    if (!bar)
        return;
    // A wheel notch (120) is three lines of 20 pixels; turned towards the user it scrolls down.
    const int dy = -angleDelta.y() / 2;
    // A delta of -120 gives a step of 60 down; a small one of -20 gives 10, which is raised to 30.
    const int step = std::max(std::abs(dy), 30);
    bar->setValue(std::clamp(bar->value() + (dy >= 0 ? step : -step), bar->minimum(), bar->maximum()));
}
