/*
 * Lays the desktop window out as a row holding the side bar and a page column, where the column
 * stacks the app bar, the body with the router's shell, and the status bar. The three bars are
 * made and deleted together as the onboarding ends or starts, while the state they show is kept in
 * members so that new bars can be filled again. Location changes and resizes both lead to
 * onShellBuild, which reports the panel mode and then places the active-timer panel. Tab order and
 * the back and forward inputs are handled here too, for the whole window.
 */
#include "internal/desktop/d_scaffold.h"

#include "core/common/localization/localization_notifier.h"
#include "core/presentation/desktop/d_inspector_bar.h"
#include "core/presentation/desktop/d_status_bar.h"
#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "core/presentation/navigation/navigation_shell.h"
#include "core/presentation/navigation/root_navigator_observer.h"
#include "core/presentation/navigation/route_path.h"
#include "core/presentation/widgets/root_navigator.h"
#include "internal/desktop/d_app_bar.h"
#include "internal/desktop/d_side_bar.h"
#include "internal/desktop/hideable_nav_bar.h"
#include "internal/desktop/panel_container.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QShortcut>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace {
// Gap in pixels kept to the right and bottom edges of the body. It applies only to a panel given
// as a widget, since one made by the factory places itself.
constexpr int timerMargin = 16;
}

DScaffold::DScaffold(AppRouter *router, NavigationBloc *navigation,
                     std::shared_ptr<const DeviceSettings> deviceSettings,
                     DNavigationBar::ContentBuilder navigationContent, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_navigation(navigation)
    , m_deviceSettings(std::move(deviceSettings))
{
    setObjectName(QStringLiteral("DScaffold"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_page = new QVBoxLayout;
    m_page->setContentsMargins(0, 0, 0, 0);
    m_page->setSpacing(0);
    // The stretch gives the page column all the width that the fixed-width side bar leaves over.
    m_row->addLayout(m_page, 1);

    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("DScaffoldBody"));
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_page->addWidget(m_body, 1);

    // Without a router the body stays empty, but the bars are still built. The builder is moved
    // into the wrapper, which hands it on unchanged for each branch it wraps, so the parameter
    // must not be used after this point.
    if (router) {
        NavigationShell *shell = router->shell();
        shell->setBranchWrapper([navigation, navigationContent = std::move(navigationContent)](
                                    BranchNavigator *branch, DNavigationBarType type) -> QWidget * {
            return new PanelContainer(branch, type, navigationContent, navigation);
        });
        bodyLayout->addWidget(shell);
        connect(router, &AppRouter::locationChanged, this, &DScaffold::onShellBuild);
    }
    // The chrome's texts follow the interface language.
    connect(&LocalizationNotifier::instance(), &LocalizationNotifier::localeChanged, this, [this] {
        QEvent change(QEvent::LanguageChange);
        // QWidget passes a LanguageChange on to its children, so this single event also reaches
        // DSideBar::changeEvent. It is delivered before sendEvent returns, which is why it can
        // live on the stack.
        QCoreApplication::sendEvent(this, &change);
    });
    // Needs both layouts and the body in place: the bars are inserted before and after what is
    // already there.
    buildChrome();

    // Back and forward by Alt+Left and Alt+Right (not the platform's wider list, which can hold
    // Backspace), the keyboard's own back and forward keys and the mouse's side buttons, anywhere
    // in the window.
    for (const bool forward : { false, true }) {
        auto *shortcut = new QShortcut(this);
        shortcut->setKeys({ QKeySequence(Qt::ALT | (forward ? Qt::Key_Right : Qt::Key_Left)),
                            QKeySequence(forward ? Qt::Key_Forward : Qt::Key_Back) });
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, forward] { goInHistory(forward); });
    }
    // The filter sits on the application because a mouse press goes to whichever widget lies under
    // the pointer. It therefore sees the events of other windows as well, and eventFilter has to
    // sort those out.
    qApp->installEventFilter(this);
}

// Common end of the shortcuts and the mouse side buttons. The frame does not navigate by itself
// but hands an event to the navigation state holder; m_navigation turns null when that object is
// destroyed, and the request is then dropped.
void DScaffold::goInHistory(bool forward)
{
    if (!m_navigation)
        return;
    if (forward)
        m_navigation->add(NBGoForwardEvent {});
    else
        m_navigation->add(NBGoBackEvent {});
}

bool DScaffold::eventFilter(QObject *watched, QEvent *event)
{
    // Qt delivers a press to the native window object before the widget, and isWidgetType() leaves
    // that first delivery out, so one click makes one step. The type test also has to come before
    // the cast to QMouseEvent.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == window()) {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (button == Qt::BackButton || button == Qt::ForwardButton) {
            goInHistory(button == Qt::ForwardButton);
            // Consumes the press, so the widget under the pointer does not react to a side button
            // as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The result is a sort key for tabOrder, not an identifier: 0 side bar, 1 app bar, 2 content, 3
// inspector panels, 4 status bar. The bars may be null during the onboarding. Inspector bars can
// sit at any depth of the content, so they are found by walking up the parents, and whatever
// matches nothing counts as content.
int DScaffold::regionOf(const QWidget *widget) const
{
    if (m_sideBar && m_sideBar->isAncestorOf(widget))
        return 0;
    if (m_appBar && m_appBar->isAncestorOf(widget))
        return 1;
    if (m_statusBar && m_statusBar->isAncestorOf(widget))
        return 4;
    for (const QWidget *w = widget; w && w != this; w = w->parentWidget()) {
        if (qobject_cast<const DInspectorBar *>(w))
            return 3;
    }
    return 2;
}

QList<QWidget *> DScaffold::tabOrder() const
{
    // Qt's chain follows the order in which widgets were made, and the chrome is made around the
    // content as it comes and goes; the regions put it in reading order again.
    QList<QWidget *> stops;
    // The focus chain is a ring through the whole window, so the walk ends when it comes back to
    // the frame. Widgets with a focus proxy are left out because their focus goes to the proxy,
    // which would otherwise take two stops.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w) || w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() ||
            !w->isVisible())
            continue;
        stops.append(w);
    }
    // The sort must be stable, as the chain order inside a region is to survive. Stops with the
    // regions 2, 0, 2, 4, 1 come out as 0, 1, 2, 2, 4, with the two content stops still in their
    // former order.
    std::stable_sort(stops.begin(), stops.end(),
                     [this](const QWidget *a, const QWidget *b) { return regionOf(a) < regionOf(b); });
    return stops;
}

// QWidget hands a Tab press up from the focused widget through its parents, so this override
// decides for everything inside the frame. With no stops, or with the focus outside the frame,
// Qt's default handling takes over.
bool DScaffold::focusNextPrevChild(bool next)
{
    const QList<QWidget *> stops = tabOrder();
    QWidget *focus = QApplication::focusWidget();
    if (stops.isEmpty() || !focus || !isAncestorOf(focus))
        return QWidget::focusNextPrevChild(next);
    // A widget that is no stop itself (a region's inner part) counts as the stop that holds it.
    qsizetype index = -1;
    for (const QWidget *w = focus; w && index < 0 && w != this; w = w->parentWidget())
        index = stops.indexOf(const_cast<QWidget *>(w));
    const qsizetype count = stops.size();
    // Wraps at both ends. With 5 stops, Tab on the last gives (4 + 1 + 5) % 5 = 0 and Shift+Tab on
    // the first gives (0 - 1 + 5) % 5 = 4; without adding the count, the remainder would be -1. If
    // no enclosing stop was found, the move starts at the first or the last one.
    const qsizetype target = index < 0 ? (next ? 0 : count - 1) : (index + (next ? 1 : -1) + count) % count;
    stops[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

DSideBar *DScaffold::sideBar() const
{
    return m_sideBar;
}

DAppBar *DScaffold::appBar() const
{
    return m_appBar;
}

DStatusBar *DScaffold::statusBar() const
{
    return m_statusBar;
}

// The flag makes repeated calls harmless, so setNeedsShowOnboarding may be called with the same
// value again. Index 0 puts the side bar left of the page and the app bar above the body, and the
// status bar is appended below.
void DScaffold::buildChrome()
{
    if (m_chromeShown)
        return;
    m_chromeShown = true;
    m_sideBar = new DSideBar(m_router, m_navigation);
    m_row->insertWidget(0, m_sideBar);
    m_appBar = new DAppBar(m_navigation);
    m_page->insertWidget(0, m_appBar);
    connect(m_appBar, &DAppBar::searchTextChanged, this, &DScaffold::searchTextChanged);
    connect(m_appBar, &DAppBar::searchDataRequested, this, &DScaffold::searchDataRequested);
    m_statusBar = new DStatusBar(m_deviceSettings);
    // A new bar knows nothing of earlier reports, so it gets the state that setSyncState stored,
    // perhaps while no bar existed.
    m_statusBar->setSyncState(m_isSyncActive, m_lastSyncDate);
    connect(m_statusBar, &DStatusBar::syncRequested, this, &DScaffold::syncRequested);
    m_page->addWidget(m_statusBar);
}

// Deleting a widget takes it out of its layout and clears the QPointer to it, so the getters
// return null and regionOf skips the bar. The visited branches go with the side bar, and after the
// onboarding each of them counts as new again.
void DScaffold::removeChrome()
{
    if (!m_chromeShown)
        return;
    m_chromeShown = false;
    delete m_sideBar;
    delete m_appBar;
    delete m_statusBar;
}

void DScaffold::setNeedsShowOnboarding(bool needsShowOnboarding)
{
    if (needsShowOnboarding)
        removeChrome();
    else
        buildChrome();
}

void DScaffold::setSyncState(bool isSyncActive, const std::optional<QDateTime> &lastSyncDate)
{
    m_isSyncActive = isSyncActive;
    m_lastSyncDate = lastSyncDate;
    if (m_statusBar)
        m_statusBar->setSyncState(isSyncActive, lastSyncDate);
}

// The previous panel is scheduled for deletion, so the widget passed in must be a different one;
// null just removes the panel. Reparenting hides a widget, so it appears only if placeActiveTiming
// shows it.
void DScaffold::setActiveTimingWidget(QWidget *widget)
{
    if (m_activeTiming)
        m_activeTiming->deleteLater();
    m_activeTiming = widget;
    if (widget)
        widget->setParent(m_body);
    placeActiveTiming();
}

void DScaffold::setActiveTimingFactory(std::function<QWidget *(QWidget *area)> factory)
{
    if (m_activeTiming)
        m_activeTiming->deleteLater();
    // deleteLater leaves the old panel alive for now. Without this reset placeActiveTiming would
    // take it for the factory's panel and raise it instead of making a new one.
    m_activeTiming = nullptr;
    m_activeTimingFactory = std::move(factory);
    placeActiveTiming();
}

void DScaffold::setTimingActive(bool isTimingActive)
{
    m_isTimingActive = isTimingActive;
    placeActiveTiming();
}

bool DScaffold::isActiveTimingShown() const
{
    // Asks for isHidden rather than isVisible, so the answer does not depend on whether the window
    // itself is on screen.
    return m_activeTiming && !m_activeTiming->isHidden();
}

void DScaffold::placeActiveTiming()
{
    // The router's location: the frame is rebuilt on every location change.
    const bool onTimeTracker =
        m_router && RouteLocation::withoutParams(m_router->location()) == QLatin1String("/time_tracker");
    const bool shown = m_isTimingActive && !onTimeTracker;
    // With a factory the panel exists only while it is shown: deleting it clears the QPointer, and
    // the next active timing finds null and makes a new one. A factory that returns null is asked
    // again at the next placement.
    if (m_activeTimingFactory) {
        if (!shown) {
            delete m_activeTiming;
        } else if (!m_activeTiming) {
            m_activeTiming = m_activeTimingFactory(m_body);
            if (m_activeTiming) {
                // A child added to a parent that is already visible stays hidden until it is shown
                // explicitly, and it has to be raised above the shell, its sibling in the body.
                m_activeTiming->show();
                m_activeTiming->raise();
            }
        } else {
            m_activeTiming->raise();
        }
        return;
    }
    if (!m_activeTiming)
        return;
    m_activeTiming->setVisible(shown);
    if (!shown)
        return;
    const QSize size = m_activeTiming->sizeHint();
    // The panel belongs to no layout, so its place is worked out again on each resize. In a body
    // of 1000 by 700 a panel of 300 by 80 lands at x = 1000 - 300 - 16 = 684 and y = 700 - 80 - 16
    // = 604.
    m_activeTiming->setGeometry(m_body->width() - size.width() - timerMargin,
                                m_body->height() - size.height() - timerMargin, size.width(), size.height());
    m_activeTiming->raise();
}

void DScaffold::handleLogout()
{
    if (m_router)
        m_router->handleLogout();
    if (m_sideBar)
        m_sideBar->resetVisitedBranches();
    // The search is recursive, so it reaches the tree columns nested inside the shell's branch
    // panels.
    for (HideableNavBar *column : findChildren<HideableNavBar *>())
        column->renewNavigationBar();
}

void DScaffold::onShellBuild()
{
    if (m_navigation) {
        // Measures the window, not the frame. The limit itself belongs to the wide side: 1001
        // gives manual and 1000 gives automatic.
        const PanelNavigationMode mode = window()->width() >= manualPanelsMinWidth
            ? PanelNavigationMode::manual
            : PanelNavigationMode::automatic;
        m_navigation->add(NBChangePanelNavigationModeEvent { mode });
    }
    placeActiveTiming();
}

void DScaffold::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The navigator is looked up on each show, as the frame may have been put into another window
    // since; observeDialogs returns early if it is still the same one.
    observeDialogs();
}

void DScaffold::observeDialogs()
{
    RootNavigator *navigator = RootNavigator::of(this);
    if (navigator == m_observedNavigator)
        return;
    if (m_observedNavigator)
        disconnect(m_observedNavigator, nullptr, this, nullptr);
    m_observedNavigator = navigator;
    // The router is captured as a QPointer, so the check also covers one destroyed in the
    // meantime. The plain navigator pointer is enough because the connection ends with its sender.
    connect(navigator, &RootNavigator::routesChanged, this, [navigator, router = m_router] {
        if (router)
            router->rootNavigatorObserver()->setHasModalDialog(navigator->canPop());
    });
}

void DScaffold::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    onShellBuild();
}

void DScaffold::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), DesktopStyle::background(this));
}
