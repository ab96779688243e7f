/*
 * Connects the favourites' state holder to the filter column and the list. buildBody() creates the
 * state holder and the body; a filter button then sends a change event to the state holder, and
 * its new state comes back through the listener, which rebuilds the buttons. The other overrides
 * read m_bloc or m_body without a check, so they need buildBody() to have run first.
 */
#include "features/lists/favorites/favorites_screen.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/navigation/navigation_bloc.h"
#include "features/lists/common/list_page.h"
#include "features/lists/favorites/favorites_bloc.h"
#include "features/lists/favorites/favorites_body.h"

// The base class is initialised before the members, so currentNavigation() is called on the
// parameter before its contents are moved into m_deps.
FavoritesScreen::FavoritesScreen(ObjectListDependencies dependencies,
                                 std::shared_ptr<ListObjectActions> actions, QWidget *parent)
    : FilteredListScreen(dependencies.currentNavigation(), parent)
    , m_deps(std::move(dependencies))
    , m_actions(std::move(actions))
{ }

FavoritesScreen::~FavoritesScreen()
{
    // The pointer is null when the body was never built, in which case there is nothing to
    // dispose.
    if (m_bloc)
        m_bloc->dispose();
}

QWidget *FavoritesScreen::buildBody(QWidget *panel)
{
    m_bloc = new FavoritesBloc(m_deps, m_actions);
    // The body takes the state holder in its constructor, so the state holder has to exist by now.
    m_body = new FavoritesBody(m_bloc, m_deps.currentAppBloc(), panel);
    m_bloc->listen(this, [this](const FavoritesState &) { rebuildFilterBar(); });
    return m_body;
}

FavoritesBloc *FavoritesScreen::bloc() const
{
    return m_bloc;
}

int FavoritesScreen::currentFilter() const
{
    return int(m_bloc->state().listType);
}

QList<VNavBarButtonData> FavoritesScreen::filterButtons() const
{
    const FavoriteListType current = m_bloc->state().listType;
    // The buttons' callbacks hold this weak pointer, so a click that arrives after the state
    // holder is gone does nothing.
    const QPointer<FavoritesBloc> bloc = m_bloc;
    const auto button = [bloc, current](const char *key, DesktopIcon icon, FavoriteListType type) {
        // Each button passes a different type, so exactly one is marked as current: with the
        // filter on projects, only "projects_title" compares equal.
        return VNavBarButtonData { translate(QString::fromLatin1(key)), icon, current == type, [bloc, type] {
                                      if (bloc)
                                          bloc->add(FavoritesChangeListTypeEvent { type });
                                  } };
    };
    return { button("all_title", DesktopIcon::of(DesktopIcons::star), FavoriteListType::all),
             button("categories_title", DesktopIcon::ofGlyph(0xE80E), FavoriteListType::category),
             button("projects_title", DesktopIcon::ofGlyph(0xE808), FavoriteListType::project),
             button("contexts_title", DesktopIcon::ofGlyph(DesktopIcons::tagGlyph),
                    FavoriteListType::context),
             button("tasks_title", DesktopIcon::ofGlyph(0xE84B), FavoriteListType::task) };
}

QWidget *FavoritesScreen::listWidget() const
{
    return m_body->listPage();
}

void FavoritesScreen::requestData()
{
    m_bloc->add(FavoritesRequestDataEvent {});
}
