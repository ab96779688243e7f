/*
 * Builds its contents on the first show: a panel with a filter column and a body, then the filter
 * bar, the layout state and finally the data request. After that, navigation states and resizes
 * only adjust the column, and rebuildFilterBar swaps the bar when the filter has changed.
 */
#include "features/lists/common/filtered_list_screen.h"

#include "core/presentation/navigation/navigation_bloc.h"
#include "features/lists/common/rounded_list_panel.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>

FilteredListScreen::FilteredListScreen(QPointer<NavigationBloc> navigation, QWidget *parent)
    : QWidget(parent)
    , m_navigation(std::move(navigation))
{ }

void FilteredListScreen::ensureBuilt()
{
    if (m_built)
        return;
    // Set before the work starts, so a nested call during the build returns at once.
    m_built = true;
    auto *panel = new RoundedListPanel(this);
    m_filterColumn = new QWidget(panel);
    auto *filterLayout = new QHBoxLayout(m_filterColumn);
    filterLayout->setContentsMargins(10, 0, 10, 0);
    QWidget *body = buildBody(panel);
    panel->contentLayout()->addWidget(m_filterColumn);
    panel->contentLayout()->addWidget(body, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);

    rebuildFilterBar();
    if (NavigationBloc *navigation = m_navigation) {
        // Taken over before listening, so a first notification with the same value changes
        // nothing.
        m_showFilters = navigation->state().showFavoriteFilters;
        navigation->listen(this, [this](const NavigationState &state) {
            if (state.showFavoriteFilters == m_showFilters)
                return;
            m_showFilters = state.showFavoriteFilters;
            updateLayout();
        });
    }
    updateLayout();
    // Comes last, when the panel, the body and the filter bar are all in place for the results.
    requestData();
}

void FilteredListScreen::rebuildFilterBar()
{
    // An unchanged filter keeps the existing bar, so calling this repeatedly is cheap.
    const int current = currentFilter();
    if (current == m_shownFilter)
        return;
    m_shownFilter = current;
    // Has to be asked before the old bar is deleted, since the focus goes with it. With no focused
    // widget the answer is false.
    const bool hadFocus = m_filterBar && m_filterBar->isAncestorOf(QApplication::focusWidget());
    auto *bar = new VNavigationBar(filterButtons(), m_filterColumn);
    if (m_filterBar) {
        // The layout hands back the old bar's item, which is ours to delete.
        delete m_filterColumn->layout()->replaceWidget(m_filterBar, bar);
        delete m_filterBar;
    } else {
        m_filterColumn->layout()->addWidget(bar);
    }
    m_filterBar = bar;
    // The list keeps the focus after a filter change.
    if (hadFocus)
        listWidget()->setFocus();
}

void FilteredListScreen::showEvent(QShowEvent *event)
{
    ensureBuilt();
    QWidget::showEvent(event);
}

void FilteredListScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize can arrive before the first show, when the filter column does not exist yet.
    if (m_built)
        updateLayout();
}

void FilteredListScreen::updateLayout()
{
    const QWidget *top = window();
    // The shape of the whole window decides, not that of this widget: 1200 by 800 shows the
    // column, 800 by 1200 hides it, and so does a square. Switching the filters off instead
    // shrinks the column to zero width.
    m_filterColumn->setVisible(top->width() > top->height());
    m_filterColumn->setFixedWidth(m_showFilters ? filterColumnWidth : 0);
}
