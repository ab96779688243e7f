#include "features/lists/favorites/favorites_screen.h"

#include "core/common/localization/localization.h"
#include "core/presentation/desktop/v_navigation_bar.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/rounded_list_panel.h"
#include "features/lists/favorites/favorites_bloc.h"
#include "features/lists/favorites/favorites_body.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>

FavoritesScreen::FavoritesScreen(ObjectListDependencies dependencies,
                                 std::shared_ptr<ListObjectActions> actions, QWidget *parent)
    : QWidget(parent)
    , m_deps(std::move(dependencies))
    , m_actions(std::move(actions))
{ }

FavoritesScreen::~FavoritesScreen()
{
    if (m_bloc)
        m_bloc->dispose();
}

void FavoritesScreen::ensureBuilt()
{
    if (m_bloc)
        return;
    m_bloc = new FavoritesBloc(m_deps, m_actions);
    auto *panel = new RoundedListPanel(this);
    m_filterColumn = new QWidget(panel);
    auto *filterLayout = new QHBoxLayout(m_filterColumn);
    filterLayout->setContentsMargins(10, 0, 10, 0);
    m_body = new FavoritesBody(m_bloc, panel);
    panel->contentLayout()->addWidget(m_filterColumn);
    panel->contentLayout()->addWidget(m_body, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);

    rebuildFilterBar();
    m_bloc->listen(this, [this](const FavoritesState &) { rebuildFilterBar(); });
    if (NavigationBloc *navigation = m_deps.navigation) {
        m_showFilters = navigation->state().showFavoriteFilters;
        navigation->listen(this, [this](const NavigationState &state) {
            if (state.showFavoriteFilters == m_showFilters)
                return;
            m_showFilters = state.showFavoriteFilters;
            updateLayout();
        });
    }
    updateLayout();
    m_bloc->add(FavoritesRequestDataEvent {});
}

FavoritesBloc *FavoritesScreen::bloc() const
{
    return m_bloc;
}

void FavoritesScreen::rebuildFilterBar()
{
    // Only a change of the filter rebuilds the bar.
    const FavoriteListType current = m_bloc->state().listType;
    if (int(current) == m_shownListType)
        return;
    m_shownListType = int(current);
    const bool hadFocus = m_filterBar && m_filterBar->isAncestorOf(QApplication::focusWidget());
    const QPointer<FavoritesBloc> bloc = m_bloc;
    const auto button = [bloc, current](const char *key, DesktopIcon icon, FavoriteListType type) {
        return VNavBarButtonData { translate(QString::fromLatin1(key)), icon, current == type, [bloc, type] {
                                      if (bloc)
                                          bloc->add(FavoritesChangeListTypeEvent { type });
                                  } };
    };
    auto *bar = new VNavigationBar(
        { button("all_title", DesktopIcon::of(DesktopIcons::star), FavoriteListType::all),
          button("categories_title", DesktopIcon::ofGlyph(0xE80E), FavoriteListType::category),
          button("projects_title", DesktopIcon::ofGlyph(0xE808), FavoriteListType::project),
          button("contexts_title", DesktopIcon::ofGlyph(DesktopIcons::tagGlyph), FavoriteListType::context),
          button("tasks_title", DesktopIcon::ofGlyph(0xE84B), FavoriteListType::task) },
        m_filterColumn);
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
        m_body->listPage()->setFocus();
}

void FavoritesScreen::showEvent(QShowEvent *event)
{
    ensureBuilt();
    QWidget::showEvent(event);
}

void FavoritesScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_body)
        updateLayout();
}

void FavoritesScreen::updateLayout()
{
    const QWidget *top = window();
    m_filterColumn->setVisible(top->width() > top->height());
    m_filterColumn->setFixedWidth(m_showFilters ? filterColumnWidth : 0);
}
