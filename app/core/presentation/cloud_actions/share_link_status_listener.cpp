/*
 * Turns the start and the end of a public link request into a message bar floating over a window.
 * Each state change is compared with the previous generating flag: a start builds the bar, an end
 * only rewrites the bar still on screen. The bar is a child of its host widget, not of the
 * listener, so the guarded pointer to it decides whether the plain label and button pointers may
 * be used. An event filter on the application, idle while there is no bar, follows host resizes
 * and mouse presses elsewhere.
 */
#include "core/presentation/cloud_actions/share_link_status_listener.h"

#include "core/common/localization/localization.h"
#include "core/presentation/cloud_actions/cloud_actions_bloc.h"
#include "core/presentation/navigation/links_helper.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// One list for the whole process, with the newest host last. The guarded pointers turn null when a
// host is destroyed without having been removed.
QList<QPointer<QWidget>> &messageHosts()
{
    static QList<QPointer<QWidget>> hosts;
    return hosts;
}

} // namespace

ShareLinkStatusListener::ShareLinkStatusListener(CloudActionsBloc *bloc, QWidget *page, QObject *parent)
    : QObject(parent)
    , m_bloc(bloc)
    , m_page(page)
    , m_hideTimer(new QTimer(this))
{
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(failureHideMs);
    connect(m_hideTimer, &QTimer::timeout, this, &ShareLinkStatusListener::hide);
    if (bloc) {
        // Starting from the current flag keeps a request already running at construction from
        // being taken for a new one.
        m_wasGenerating = bloc->state().isPublicUrlGenerating;
        connect(bloc, &CloudActionsBloc::stateChanged, this, &ShareLinkStatusListener::stateChanged);
    }
    qApp->installEventFilter(this);
}

ShareLinkStatusListener::~ShareLinkStatusListener()
{
    // The host owns the bar, so without this the bar would outlive the listener; the pointer is
    // already null if the host went first.
    if (m_bar)
        delete m_bar;
}

void ShareLinkStatusListener::pushMessageHost(QWidget *host)
{
    // Removing first moves a host that is pushed again to the end and keeps it listed once.
    messageHosts().removeAll(host);
    messageHosts().append(host);
}

void ShareLinkStatusListener::removeMessageHost(QWidget *host)
{
    messageHosts().removeAll(host);
}

QFrame *ShareLinkStatusListener::bar() const
{
    return m_bar;
}

QString ShareLinkStatusListener::text() const
{
    return m_bar && m_label ? m_label->text() : QString();
}

QPushButton *ShareLinkStatusListener::openButton() const
{
    // isHidden() reads the button's own flag, so the answer does not depend on whether the host is
    // on screen.
    return m_bar && m_open && !m_open->isHidden() ? m_open : nullptr;
}

QWidget *ShareLinkStatusListener::host() const
{
    QList<QPointer<QWidget>> &hosts = messageHosts();
    hosts.removeAll(QPointer<QWidget>());
    // Hidden hosts are skipped but stay listed: with a viewer followed by a hidden card, the
    // viewer is chosen. The page is the fallback and can be null, in which case show() builds
    // nothing.
    for (auto it = hosts.crbegin(); it != hosts.crend(); ++it) {
        if ((*it)->isVisible())
            return *it;
    }
    return m_page;
}

void ShareLinkStatusListener::stateChanged()
{
    if (!m_bloc)
        return;
    const bool generating = m_bloc->state().isPublicUrlGenerating;
    if (generating && !m_wasGenerating)
        show();
    else if (!generating && m_wasGenerating)
        refresh();
    m_wasGenerating = generating;
}

void ShareLinkStatusListener::show()
{
    // Ends an earlier bar together with its timer, so that an old failure countdown cannot close
    // the new bar.
    hide();
    QWidget *target = host();
    if (!target)
        return;
    m_barHost = target;
    m_bar = new QFrame(target);
    m_bar->setObjectName(QStringLiteral("ShareLinkBar"));
    const QColor background = ui::themed(target, 0xFF2B2D31, 0xFF323232);
    m_bar->setStyleSheet(QStringLiteral("#ShareLinkBar { background: %1; border-radius: 8px; }"
                                        "#ShareLinkBar QLabel { color: white; }")
                             .arg(background.name()));
    auto *layout = new QVBoxLayout(m_bar);
    layout->setContentsMargins(16, 12, 16, 12);
    m_label = new QLabel(m_bar);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(ui::font(14, 500));
    m_label->setWordWrap(true);
    layout->addWidget(m_label);
    m_open = new QPushButton(translate(QStringLiteral("tap_here_to_open")), m_bar);
    m_open->setFixedSize(220, 32);
    m_open->setCursor(Qt::PointingHandCursor);
    m_open->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                         " border-radius: 8px; }")
                              .arg(ui::appColors(target).accentColor.name()));
    layout->addWidget(m_open, 0, Qt::AlignHCenter);
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (m_bloc && m_bloc->state().lastPublicFileUrl)
            LinksHelper::openLinkDetached(*m_bloc->state().lastPublicFileUrl, true);
        hide();
    });
    target->installEventFilter(this);
    refresh();
    m_bar->show();
    m_bar->raise();
}

void ShareLinkStatusListener::refresh()
{
    // The bar may have been clicked away before the request ended; the result is then not shown.
    if (!m_bar || !m_bloc)
        return;
    const CloudActionsState &state = m_bloc->state();
    QString key = QStringLiteral("link_generating");
    if (!state.isPublicUrlGenerating)
        key =
            state.lastPublicFileUrl ? QStringLiteral("link_gen_success") : QStringLiteral("link_gen_failed");
    m_label->setText(translate(key));
    m_open->setVisible(!state.isPublicUrlGenerating && state.lastPublicFileUrl.has_value());
    if (!state.isPublicUrlGenerating && !state.lastPublicFileUrl)
        m_hideTimer->start();
    // The new text and the button's visibility change the height, so the bar is placed again.
    place();
}

void ShareLinkStatusListener::place()
{
    if (!m_bar || !m_barHost)
        return;
    const int hostWidth = m_barHost->width();
    const bool overDialog = m_barHost != m_page;
    // A dialog 1000 wide gives max(200, 600) = 600, one 500 wide gives 200; a page 1200 wide gives
    // 510, one 400 wide gives 400.
    const int width = overDialog ? qMax(200, hostWidth - 2 * hostMargin) : qMin(barWidth, hostWidth);
    // The width has to be fixed before the size is adjusted, because the wrapped text's height
    // depends on it, and the position below needs the final height.
    m_bar->setFixedWidth(width);
    m_bar->adjustSize();
    m_bar->move((hostWidth - width) / 2, m_barHost->height() - m_bar->height() - 24);
}

void ShareLinkStatusListener::hide()
{
    m_hideTimer->stop();
    if (m_barHost)
        m_barHost->removeEventFilter(this);
    // Deleted later because hide() also runs from the click of the button inside the bar, which
    // must survive its own signal.
    if (m_bar)
        m_bar->deleteLater();
    m_bar = nullptr;
    m_label = nullptr;
    m_open = nullptr;
}

bool ShareLinkStatusListener::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_bar)
        return false;
    if (watched == m_barHost && event->type() == QEvent::Resize)
        place();
    if (event->type() == QEvent::MouseButtonPress) {
        // The filter sees objects of every kind, such as the native window that gets a press
        // before its widget does; those give null here and leave the bar alone.
        auto *widget = qobject_cast<QWidget *>(watched);
        // A press outside the bar hides it.
        if (widget && widget != m_bar && !m_bar->isAncestorOf(widget))
            hide();
    }
    // Nothing is swallowed: a press that hides the bar still reaches the widget under it.
    return false;
}
