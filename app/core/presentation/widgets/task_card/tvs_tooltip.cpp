/*
 * Wraps a child widget and shows a message in a small window below it while the pointer is over
 * it. An event filter on the child drives everything: it shows the bubble on entry and hides it on
 * leave, hide or press. The bubble is created on first use and then reused.
 */
#include "core/presentation/widgets/task_card/tvs_tooltip.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtCore/QEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TVSTooltip::TVSTooltip(QString message, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_message(std::move(message))
    , m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    child->installEventFilter(this);
    child->setAccessibleDescription(m_message);
}

TVSTooltip::~TVSTooltip()
{
    // The bubble has no parent, so Qt would not delete it along with this widget.
    delete m_bubble;
}

QLabel *TVSTooltip::bubble() const
{
    return m_bubble && m_bubble->isVisible() ? m_bubble : nullptr;
}

bool TVSTooltip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_child) {
        switch (event->type()) {
        case QEvent::ToolTip:
        case QEvent::Enter:
            showBubble();
            // Only the ToolTip event is consumed, which keeps it from further handling; Enter
            // still reaches the child for its own hover effects.
            return event->type() == QEvent::ToolTip;
        case QEvent::Leave:
        case QEvent::Hide:
        case QEvent::MouseButtonPress:
            hideBubble();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TVSTooltip::showBubble()
{
    if (!m_bubble) {
        m_bubble = new QLabel;
        m_bubble->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        m_bubble->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_bubble->setMargin(6);
    }
    // Colours are set at every show, so a theme change takes effect the next time the bubble
    // appears.
    const QString ink = ui::isDarkMode(m_child) ? QStringLiteral("#000000") : QStringLiteral("#FFFFFF");
    m_bubble->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 4px; }")
                                .arg(kBackground.name(), ink));
    m_bubble->setText(m_message);
    // The size depends on both style and text, so it is adjusted after them.
    m_bubble->adjustSize();
    const QPoint below = m_child->mapToGlobal(QPoint(0, m_child->height() + 4));
    m_bubble->move(below);
    m_bubble->show();
}

void TVSTooltip::hideBubble()
{
    if (m_bubble)
        m_bubble->hide();
}
