/*
 * Holds a branch's tree panel in a column whose fixed width follows the navigation state and the
 * window's size. Collapsing only sets the width to zero, so the panel keeps its state.
 */
#include "internal/desktop/hideable_nav_bar.h"

#include "core/presentation/desktop/d_navigation_bar.h"
#include "core/presentation/navigation/navigation_bloc.h"

#include <QtCore/QEvent>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

// m_bar is built from m_content because the parameter has been moved from by then; this relies on
// m_content being declared before m_bar.
HideableNavBar::HideableNavBar(DNavigationBarType type, DNavigationBar::ContentBuilder content,
                               NavigationBloc *navigation, QWidget *parent)
    : QWidget(parent)
    , m_type(type)
    , m_content(std::move(content))
    , m_bar(new DNavigationBar(type, m_content, navigation))
    , m_navigation(navigation)
{
    setObjectName(QStringLiteral("HideableNavBar"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    if (navigation) {
        m_expanded = navigation->state().showTreeNavigation;
        navigation->listen(this,
                           [this](const NavigationState &state) { setExpanded(state.showTreeNavigation); });
    }
    updateWidth();
}

void HideableNavBar::renewNavigationBar()
{
    DNavigationBar *fresh = new DNavigationBar(m_type, m_content, m_navigation);
    // replaceWidget returns the old layout item, which the caller has to delete. The old panel
    // itself is not deleted by that and goes separately.
    delete layout()->replaceWidget(m_bar, fresh);
    m_bar->deleteLater();
    m_bar = fresh;
}

void HideableNavBar::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    updateWidth();
}

void HideableNavBar::showEvent(QShowEvent *event)
{
    // The window is settled only once the column has been placed in it, and may change later, so
    // the resize filter moves along with it.
    if (window() != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window();
        m_window->installEventFilter(this);
    }
    updateWidth();
    QWidget::showEvent(event);
}

bool HideableNavBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        updateWidth();
    return QWidget::eventFilter(watched, event);
}

void HideableNavBar::updateWidth()
{
    // Integer division: a window 1201 wide gives a column of 300.
    setFixedWidth(m_expanded ? window()->width() / 4 : 0);
}
