/*
 * Draws a focus outline as a child widget laid over its host. Showing it sets its geometry and
 * raises it, and an event filter on the host keeps it in place while it is visible. A flag tells
 * the ring that covers the host, which follows resizes, from one placed at a given rectangle,
 * which does not.
 */
#include "core/presentation/widgets/focus_ring.h"

#include "core/presentation/theme/app_colors.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>

FocusRing::FocusRing(QWidget *host)
    : QWidget(host)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    host->installEventFilter(this);
}

FocusRing::~FocusRing() = default;

void FocusRing::setShown(bool shown)
{
    m_coversHost = true;
    if (shown) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    setVisible(shown);
}

void FocusRing::showAt(const QRect &rect)
{
    m_coversHost = false;
    setGeometry(rect);
    raise();
    show();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && isVisible()) {
        // A new child is stacked above its siblings, so the ring has to be raised again.
        if (event->type() == QEvent::Resize && m_coversHost)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded)
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ui::appColors(this).accentColor, width));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the path: with width 2 the inset is 1, and a 100 by 40 host gets a 98
    // by 38 outline whose stroke stays inside the widget.
    const qreal inset = width / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
}

bool isKeyboardFocusReason(Qt::FocusReason reason)
{
    // `setFocus()` without a reason gives `OtherFocusReason`, so focus set by code shows the ring
    // too.
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
}
