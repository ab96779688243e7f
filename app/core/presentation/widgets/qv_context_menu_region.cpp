/*
 * Wraps a child widget and opens a context menu over it, on release of the right button or on the
 * keyboard's menu request. Both ways end in showPopupMenu(), which opens nothing for an empty
 * list. The entries come from a fixed list or from a builder that is run when they are first
 * needed.
 */
#include "core/presentation/widgets/qv_context_menu_region.h"

#include "core/presentation/widgets/context_menu.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>

#include <utility>

namespace {
// The arguments are taken by value because the coroutine outlives the call that started it;
// references could dangle once it suspends.
QCoro::Task<> runMenu(QWidget *context, QPoint position, QList<PopupMenuItemData> entries,
                      std::function<void(bool)> onMenuState)
{
    if (onMenuState)
        onMenuState(true);
    co_await showContextMenu(context, position, std::move(entries));
    if (onMenuState)
        onMenuState(false);
}
} // namespace

QVContextMenuRegion::QVContextMenuRegion(QWidget *child, QList<PopupMenuItemData> entries,
                                         std::function<void(bool)> onMenuState, QWidget *parent)
    : QWidget(parent)
    , m_entries(std::move(entries))
    , m_onMenuState(std::move(onMenuState))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
}

void QVContextMenuRegion::setEntries(QList<PopupMenuItemData> entries)
{
    // The last setter wins: a builder left in place would overwrite this list at the next
    // entries() call.
    m_entriesBuilder = {};
    m_entries = std::move(entries);
}

void QVContextMenuRegion::setEntriesBuilder(std::function<QList<PopupMenuItemData>()> builder)
{
    m_entries.clear();
    m_entriesBuilder = std::move(builder);
}

const QList<PopupMenuItemData> &QVContextMenuRegion::entries() const
{
    if (m_entriesBuilder) {
        // The exchange empties the builder as it is called, so it runs once and later calls return
        // the stored list; fresh entries need a new setter call.
        m_entries = std::exchange(m_entriesBuilder, {})();
    }
    return m_entries;
}

void QVContextMenuRegion::mousePressEvent(QMouseEvent *event)
{
    // With deferToChild, a press on bare area is ignored and goes on to the parent. Accepting the
    // press is what brings the matching release here, where the menu opens.
    const bool reacts = m_hitTest != HitTestBehavior::deferToChild || childAt(event->position().toPoint());
    if (event->button() == Qt::RightButton && reacts)
        event->accept();
    else
        event->ignore();
}

void QVContextMenuRegion::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton) {
        event->ignore();
        return;
    }
    showPopupMenu(event->globalPosition().toPoint());
}

void QVContextMenuRegion::contextMenuEvent(QContextMenuEvent *event)
{
    // Right clicks open the menu on release (above); only the keyboard's request is taken here.
    if (event->reason() != QContextMenuEvent::Keyboard || entries().isEmpty()) {
        // The reason is tested first, so a context-menu event from the mouse does not run the
        // builder.
        event->ignore();
        return;
    }
    event->accept();
    showPopupMenu(event->globalPos());
}

void QVContextMenuRegion::showPopupMenu(QPoint globalPosition)
{
    if (entries().isEmpty())
        return;
    // The task is not awaited: QCoro starts it at once, and this method returns when it first
    // suspends.
    runMenu(this, globalPosition, entries(), m_onMenuState);
}
