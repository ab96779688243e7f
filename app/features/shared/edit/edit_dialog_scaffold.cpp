/*
 * Runs a tabbed editor with a stack of pages over it. The first show event starts two timers, one
 * choosing the opening tab and the later one focusing a field. Tile taps, the Tab key and the tab
 * bar's callbacks meet in setCurrentIndex, the one place that changes m_index, while applyFocusFor
 * hands out focus. pushPage suspends its caller on a PageResult, which popPage or the destructor
 * completes. Saving runs as a detached coroutine guarded by m_saving.
 */
#include "features/shared/edit/edit_dialog_scaffold.h"

#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/shared/edit/edit_page_scaffold.h"
#include "features/shared/edit/edit_tab_tile.h"
#include "features/shared/edit/vertical_tab_bar_view.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QStackedWidget>
#include <qcoro/qcorosignal.h>

#include <exception>
#include <memory>

namespace {
Q_LOGGING_CATEGORY(editorLog, "qv.editor")

// Carries a pushed page's result to the coroutine that waits for it; it belongs to that
// coroutine, so the result arrives even when the frame is destroyed right after the page closed.
class PageResult : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void ready(const QVariant &result);
};
} // namespace

EditDialogScaffold::EditDialogScaffold(const QString &title, QList<EditTab> tabs,
                                       QList<EditorFocusNode> focusNodes, SaveAction saveAction,
                                       QWidget *parent)
    : QWidget(parent)
    , m_tabs(std::move(tabs))
    , m_focusNodes(std::move(focusNodes))
    , m_saveAction(std::move(saveAction))
    , m_stack(new QStackedWidget(this))
    , m_tabTimer(new QTimer(this))
    , m_focusTimer(new QTimer(this))
{
    QList<QWidget *> tiles;
    QList<QWidget *> pages;
    for (int i = 0; i < m_tabs.size(); ++i) {
        const EditTab &tab = m_tabs[i];
        auto *tile = new EditTabTile(tab.title, tab.glyph, tab.icon);
        auto *area = new TapArea(tile);
        area->setAccessibleName(tab.title);
        area->setHitTestBehavior(HitTestBehavior::opaque);
        // The guarded pointer makes a tap that arrives after the frame is gone do nothing.
        area->setOnTap([self = QPointer(this), i] {
            if (self)
                self->tileTapped(i);
        });
        m_tiles.append(tile);
        m_tileAreas.append(area);
        tiles.append(area);
        // A tab without content gets an empty page, so tile and page indices stay aligned.
        pages.append(tab.content ? tab.content : new QWidget);
    }
    // Both callbacks take over the new index; the first then releases all descriptor fields, the
    // second focuses those the new tab allows.
    m_tabBar = new VerticalTabBarView(
        tiles, pages,
        [this](bool, int newIndex, int, int) {
            setCurrentIndex(newIndex);
            for (const EditorFocusNode &node : std::as_const(m_focusNodes))
                releaseFocus(node.focusNode);
        },
        [this](int newIndex, int) {
            setCurrentIndex(newIndex);
            applyFocusFor(newIndex);
        });
    m_editorPage = new EditPageScaffold(title, m_tabBar, [this] { requestSave(); });
    m_stack->addWidget(m_editorPage);
    if (!m_tiles.isEmpty())
        m_tiles.first()->setSelected(true);

    // Bound on the editor page only: dialogs over the editor and pushed pages keep their own Tab.
    auto *nextTab = new QShortcut(QKeySequence(Qt::Key_Tab), m_editorPage);
    // Lets the shortcut fire while a field inside the page has the focus.
    nextTab->setContext(Qt::WidgetWithChildrenShortcut);
    connect(nextTab, &QShortcut::activated, this, &EditDialogScaffold::selectNextTab);

    m_tabTimer->setSingleShot(true);
    m_tabTimer->setInterval(openTabDelayMs);
    connect(m_tabTimer, &QTimer::timeout, this, &EditDialogScaffold::openAtStartTabs);
    m_focusTimer->setSingleShot(true);
    m_focusTimer->setInterval(openFocusDelayMs);
    connect(m_focusTimer, &QTimer::timeout, this, &EditDialogScaffold::focusFirstDescriptor);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
}

EditDialogScaffold::~EditDialogScaffold()
{
    // Whoever waits for a pushed page learns that it is gone.
    const QList<PushedPage> pushed = m_pushed;
    // Emptied before the results go out, so a resumed waiter that calls popPage finds nothing left
    // to close.
    m_pushed.clear();
    for (const PushedPage &entry : pushed)
        if (auto *result = qobject_cast<PageResult *>(entry.result.data()))
            Q_EMIT result->ready(QVariant());
}

bool EditDialogScaffold::eventFilter(QObject *watched, QEvent *event)
{
    // Escape reaches the panel's route when no field took it; the route then closes without saving.
    if (watched == m_route && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        m_discard = true;
    // The key is only noted, not consumed, so the route still receives it.
    return QWidget::eventFilter(watched, event);
}

void EditDialogScaffold::routeClosed()
{
    if (!m_discard && !m_editorPage->isClosing() && m_backCloseAction)
        m_backCloseAction();
}

EditDialogScaffold *EditDialogScaffold::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (auto *frame = qobject_cast<EditDialogScaffold *>(const_cast<QWidget *>(w)))
            return frame;
    return nullptr;
}

void EditDialogScaffold::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Looked up on showing, when the frame sits in its parents; if no route is found, the next
    // show tries again.
    if (!m_route) {
        m_route = OverlayRoute::of(this);
        if (m_route) {
            m_route->installEventFilter(this);
            connect(m_route, &OverlayRoute::closed, this, &EditDialogScaffold::routeClosed);
        }
    }
    // Show events can come again, for instance after hiding; the opening steps below run once.
    if (m_opened)
        return;
    m_opened = true;
    // The editor keeps the keys (Tab, Esc, its shortcuts) even before a field is focused.
    const QWidget *focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        m_editorPage->setFocus(Qt::OtherFocusReason);
    if (!m_tabs.isEmpty())
        m_tabTimer->start();
    if (!m_focusNodes.isEmpty())
        m_focusTimer->start();
}

void EditDialogScaffold::openAtStartTabs()
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (!m_tabs[i].openAtStart)
            continue;
        setCurrentIndex(i);
        m_tabBar->animateTo(i);
    }
}

void EditDialogScaffold::focusFirstDescriptor()
{
    // Only the first descriptor is consulted at opening, and never for a tab that is not shown.
    const EditorFocusNode &first = m_focusNodes.first();
    if (first.tabIndex == m_index && first.allows())
        requestFocus(first.focusNode);
}

void EditDialogScaffold::selectTab(int index)
{
    tileTapped(index);
}

void EditDialogScaffold::selectNextTab()
{
    if (m_tabs.isEmpty())
        return;
    // With three tabs, index 2 leads to 0.
    const int next = m_index + 1 < m_tabs.size() ? m_index + 1 : 0;
    m_tabBar->animateTo(next);
    setCurrentIndex(next);
}

void EditDialogScaffold::tileTapped(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    m_tabBar->animateTo(index);
    setCurrentIndex(index);
    applyFocusFor(index);
}

void EditDialogScaffold::setCurrentIndex(int index)
{
    // One change can arrive here both directly and through the tab bar's callbacks; this check
    // lets the signal fire once.
    if (index == m_index)
        return;
    m_index = index;
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setSelected(i == index);
    Q_EMIT currentIndexChanged(index);
}

void EditDialogScaffold::applyFocusFor(int index)
{
    // If several fields of the tab are allowed, each takes the focus from the one before, so the
    // last visible one keeps it.
    for (const EditorFocusNode &node : std::as_const(m_focusNodes)) {
        if (node.tabIndex == index && node.allows())
            requestFocus(node.focusNode);
        else
            releaseFocus(node.focusNode);
    }
}

void EditDialogScaffold::requestFocus(QWidget *node)
{
    // Never focus a field that cannot be seen: a hidden tab, or the editor under a pushed page.
    if (node && node->isVisible() && m_stack->currentWidget() == m_editorPage)
        node->setFocus(Qt::OtherFocusReason);
}

void EditDialogScaffold::releaseFocus(QWidget *node)
{
    if (!node)
        return;
    const QWidget *focus = QApplication::focusWidget();
    // The focus moves to the page instead of being cleared, so the Tab shortcut keeps working. The
    // ancestor test covers fields whose inner widget holds the focus.
    if (focus && (focus == node || node->isAncestorOf(focus)))
        m_editorPage->setFocus(Qt::OtherFocusReason);
}

void EditDialogScaffold::requestSave()
{
    if (m_saving || !m_saveAction)
        return;
    // Set before the start: a coroutine runs at once up to its first suspension, so a quick action
    // may finish and clear the flag inside runSave. Setting it afterwards would block all later
    // saves.
    m_saving = true;
    runSave(this, m_saveAction);
}

// Static, with both arguments by value: they live in the coroutine, so the action and its captures
// last until it ends, even if the frame is deleted meanwhile.
QCoro::Task<> EditDialogScaffold::runSave(QPointer<EditDialogScaffold> self, SaveAction action)
{
    try {
        co_await action();
    } catch (const std::exception &error) {
        // The editors report their own failures; one that escapes must not leave the frame stuck.
        qCWarning(editorLog) << "save failed:" << error.what();
    } catch (...) {
        qCWarning(editorLog) << "save failed";
    }
    // The frame may have gone during the save. The flag is cleared before the signal, so a
    // receiver can request the next save.
    if (self) {
        self->m_saving = false;
        Q_EMIT self->saveFinished();
    }
}

QCoro::Task<QVariant> EditDialogScaffold::pushPage(QWidget *page)
{
    auto result = std::make_unique<PageResult>();
    QWidget *focus = QApplication::focusWidget();
    // The focus is noted before the switch below takes it away, and only if it lies inside this
    // frame.
    m_pushed.append({ page, result.get(), focus && isAncestorOf(focus) ? focus : nullptr });
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    // A page that has already focused one of its own fields keeps that focus.
    const QWidget *pageFocus = QApplication::focusWidget();
    if (!pageFocus || !page->isAncestorOf(pageFocus))
        page->setFocus(Qt::OtherFocusReason);
    // After this wait the frame may be destroyed, so only the local value is used.
    const QVariant value = co_await qCoro(result.get(), &PageResult::ready);
    co_return value;
}

void EditDialogScaffold::popPage(const QVariant &result)
{
    if (m_pushed.isEmpty())
        return;
    // Taken off first, so that the entry now last, or the editor page, is the one to show.
    const PushedPage entry = m_pushed.takeLast();
    QWidget *below = m_pushed.isEmpty() ? static_cast<QWidget *>(m_editorPage) : m_pushed.last().page.data();
    if (below)
        m_stack->setCurrentWidget(below);
    if (entry.page) {
        m_stack->removeWidget(entry.page);
        entry.page->hide();
        // Deleted later, since the call may come from a handler of the page itself.
        entry.page->deleteLater();
    }
    // Tested after the switch above, because a field on a covered page does not count as visible.
    // Otherwise the page below gets the focus.
    if (entry.focusBelow && entry.focusBelow->isVisible())
        entry.focusBelow->setFocus(Qt::OtherFocusReason);
    else if (below)
        below->setFocus(Qt::OtherFocusReason);
    // Sent last: the waiting code may push another page, and by now stack and focus are settled.
    if (auto *carrier = qobject_cast<PageResult *>(entry.result.data()))
        Q_EMIT carrier->ready(result);
}

int EditDialogScaffold::pushedPageCount() const
{
    return static_cast<int>(m_pushed.size());
}

QWidget *EditDialogScaffold::topPage() const
{
    return m_stack->currentWidget();
}

#include "edit_dialog_scaffold.moc"
