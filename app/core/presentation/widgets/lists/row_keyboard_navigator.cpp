/*
 * Filters the view's events so that the keyboard moves a current row, opens it, toggles it or
 * opens its menu. The current row is a persistent model index, so it follows its row when others
 * are inserted, removed or moved. A key goes through eventFilter to handleKey, which picks a
 * target with step or pageStep and hands it to setCurrentRow; that scrolls, moves the ring and
 * tells accessibility. A row out of sight may have no widget, so ensureVisible has to run before
 * rowView is asked for it.
 */
#include "core/presentation/widgets/lists/row_keyboard_navigator.h"

#include "core/presentation/widgets/focus_ring.h"
#include "core/presentation/widgets/lists/keyboard_row.h"
#include "core/presentation/widgets/lists/sliver.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "core/presentation/widgets/qv_context_menu_region.h"
#include "core/presentation/widgets/tap_area.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QCoreApplication>
#include <QtGui/QAccessible>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>

namespace {

// The row itself wins over its descendants; null means that none of them implements KeyboardRow.
// The children are fetched as plain widgets and cast one by one, so KeyboardRow need not be a type
// that findChildren can search for.
KeyboardRow *keyboardRowIn(QWidget *row)
{
    if (auto *keyboardRow = dynamic_cast<KeyboardRow *>(row))
        return keyboardRow;
    for (QWidget *child : row->findChildren<QWidget *>()) {
        if (auto *keyboardRow = dynamic_cast<KeyboardRow *>(child))
            return keyboardRow;
    }
    return nullptr;
}

// The tappable areas of a row, outermost first (the row itself may be one).
QList<TapArea *> tapAreasOf(QWidget *row)
{
    QList<TapArea *> areas = row->findChildren<TapArea *>();
    if (auto *own = qobject_cast<TapArea *>(row))
        areas.prepend(own);
    return areas;
}

} // namespace

RowKeyboardNavigator::RowKeyboardNavigator(SliverScrollView *view, Sliver *sliver, Handlers handlers)
    : QObject(view)
    , m_view(view)
    , m_sliver(sliver)
    , m_handlers(std::move(handlers))
    , m_ring(new FocusRing(view->viewport()))
{
    view->setFocusPolicy(Qt::StrongFocus);
    view->installEventFilter(this);
    // A layout may have built rows whose tap areas still take Tab, and scrolling moves the current
    // row within the viewport, so both are put right after each layout.
    connect(view, &SliverScrollView::laidOut, this, [this] {
        leaveTabOrder();
        updateRing();
    });
}

RowKeyboardNavigator::~RowKeyboardNavigator() = default;

int RowKeyboardNavigator::currentRow() const
{
    // A model reset or the removal of the row invalidates the index, which then reads as -1.
    return m_current.isValid() ? m_current.row() : -1;
}

void RowKeyboardNavigator::setCurrentRow(int row)
{
    if (!m_sliver || row < 0 || row >= m_sliver->model()->rowCount())
        return;
    m_current = QPersistentModelIndex(m_sliver->model()->index(row, 0));
    ensureVisible(row);
    updateRing();
    // Keyboard focus stays on the view, so assistive tools are told explicitly that the row's
    // widget is the focused one.
    if (QWidget *widget = m_view->rowView(m_sliver, row); widget && m_view->hasFocus()) {
        QAccessibleEvent focus(widget, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

bool RowKeyboardNavigator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view || !m_sliver)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        // A consumed key stops here, so the view does not scroll for it as well. m_fromKeyboard is
        // set first because updateRing hides the ring without it.
        if (handleKey(static_cast<QKeyEvent *>(event))) {
            m_fromKeyboard = true;
            updateRing();
            event->accept();
            return true;
        }
        break;
    case QEvent::ContextMenu:
        if (static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard &&
            openMenu(currentRow()))
            return true;
        break;
    case QEvent::FocusIn:
        m_fromKeyboard = isKeyboardFocusReason(static_cast<QFocusEvent *>(event)->reason());
        if (currentRow() < 0 || !navigable(currentRow())) {
            // The first row in sight becomes current.
            m_view->ensureLayout();
            for (int row : m_view->builtRows(m_sliver)) {
                // Rows built above the viewport are skipped: a 40 pixel row at top -40 has bottom
                // -1, while at top -39 it has bottom 0 and counts as in sight.
                if (navigable(row) && m_view->rowGeometry(m_sliver, row).bottom() >= 0) {
                    m_current = QPersistentModelIndex(m_sliver->model()->index(row, 0));
                    break;
                }
            }
        }
        updateRing();
        break;
    case QEvent::FocusOut:
        updateRing();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool RowKeyboardNavigator::handleKey(QKeyEvent *event)
{
    const int count = m_sliver->model()->rowCount();
    if (count == 0)
        return false;
    const int row = currentRow();
    // Arrow keys on the keypad carry KeypadModifier, which would otherwise make them count as
    // modified keys below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The list's own keys come first, so extraKey can also take over Enter, Space or the menu
    // keys, but only while there is a current row.
    if (row >= 0 && m_handlers.extraKey && m_handlers.extraKey(row, event))
        return true;
    if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier))
        return openMenu(row);
    if (modifiers != Qt::NoModifier)
        return false;
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Down:
        target = row < 0 ? step(-1, 1) : step(row, 1);
        break;
    case Qt::Key_Up:
        target = row < 0 ? step(count, -1) : step(row, -1);
        break;
    case Qt::Key_PageDown:
        target = pageStep(std::max(row, 0), 1);
        break;
    case Qt::Key_PageUp:
        target = pageStep(std::max(row, 0), -1);
        break;
    case Qt::Key_Home:
        target = step(-1, 1);
        break;
    case Qt::Key_End:
        target = step(count, -1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        // Auto-repeat is consumed without acting, so holding the key opens or toggles the row
        // once.
        if (event->isAutoRepeat() || row < 0)
            return true;
        ensureVisible(row);
        QWidget *widget = m_view->rowView(m_sliver, row);
        if (!widget)
            return true;
        KeyboardRow *keyboardRow = keyboardRowIn(widget);
        if (event->key() == Qt::Key_Space)
            return keyboardRow ? (keyboardRow->toggleRow(), true) : true;
        if (keyboardRow && keyboardRow->openRow())
            return true;
        // A row of plain widgets opens through its outermost tappable area.
        for (TapArea *area : tapAreasOf(widget)) {
            if (area->hasTapAction()) {
                area->activate();
                break;
            }
        }
        return true;
    }
    default:
        return false;
    }
    // At either end target stays -1: the current row is kept and the key is still consumed.
    if (target >= 0)
        setCurrentRow(target);
    return true;
}

bool RowKeyboardNavigator::navigable(int row) const
{
    return !m_handlers.isNavigable || m_handlers.isNavigable(row);
}

// Returns the first navigable row beyond `from`, or -1. With a header at row 0 and items at 1 and
// 2, step(-1, 1) gives 1 and step(1, -1) gives -1.
int RowKeyboardNavigator::step(int from, int direction) const
{
    const int count = m_sliver->model()->rowCount();
    for (int row = from + direction; row >= 0 && row < count; row += direction) {
        if (navigable(row))
            return row;
    }
    return -1;
}

int RowKeyboardNavigator::pageStep(int from, int direction) const
{
    // The row a viewport's height away (by the rows' known or estimated heights).
    const int page = std::max(1, m_view->viewport()->height());
    const int startY = m_view->rowGeometry(m_sliver, from).center().y();
    int target = -1;
    // With a 400 pixel viewport and 40 pixel rows, a page from row 5 stops at row 15, whose centre
    // is 400 away. If the rows run out first, the last navigable row reached is the result.
    for (int row = step(from, direction); row >= 0; row = step(row, direction)) {
        target = row;
        if (std::abs(m_view->rowGeometry(m_sliver, row).center().y() - startY) >= page)
            break;
    }
    return target;
}

void RowKeyboardNavigator::ensureVisible(int row)
{
    m_view->ensureLayout();
    const QRect geometry = m_view->rowGeometry(m_sliver, row);
    const int height = m_view->viewport()->height();
    // The geometry is relative to the viewport. With a height of 400 and an offset of 100, a row
    // with bottom 419 needs offset 120, which puts its bottom at 399. The top is tested first, so
    // a tall row cut off at both ends is aligned by its top.
    if (geometry.top() < 0)
        m_view->setScrollOffset(m_view->scrollOffset() + geometry.top());
    else if (geometry.bottom() >= height)
        m_view->setScrollOffset(m_view->scrollOffset() + geometry.bottom() - height + 1);
    m_view->ensureLayout();
}

void RowKeyboardNavigator::updateRing()
{
    const int row = currentRow();
    if (!m_view || row < 0 || !m_view->hasFocus() || !m_fromKeyboard) {
        m_ring->setShown(false);
        return;
    }
    QRect geometry = m_view->rowGeometry(m_sliver, row);
    // rowGeometry leaves the row's translation out, so it is added here to frame the row where it
    // is drawn.
    geometry.translate(0, qRound(m_view->rowTranslation(m_sliver, row)));
    m_ring->showAt(geometry);
}

void RowKeyboardNavigator::leaveTabOrder()
{
    for (int row : m_view->builtRows(m_sliver)) {
        if (QWidget *widget = m_view->rowView(m_sliver, row)) {
            for (TapArea *area : tapAreasOf(widget))
                area->setTabStop(false);
        }
    }
}

bool RowKeyboardNavigator::openMenu(int row)
{
    if (row < 0)
        return false;
    ensureVisible(row);
    QWidget *widget = m_view->rowView(m_sliver, row);
    if (!widget)
        return false;
    auto *region = qobject_cast<QVContextMenuRegion *>(widget);
    if (!region)
        region = widget->findChild<QVContextMenuRegion *>();
    if (!region)
        return true; // a row without a menu: the key does nothing
    // The menu opens an eighth in from the left at half height: (50, 20) for a region of 400 by
    // 40.
    const QPoint local(region->width() / 8, region->height() / 2);
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, local, region->mapToGlobal(local));
    QCoreApplication::sendEvent(region, &menu);
    return true;
}
