#pragma once

#include "features/lists/favorites/favorites_state.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class AppBloc;
class FavoritesBloc;
class ListPage;
class ListPlaceholder;

// The favourites' list: the header "favorite_title" above the favourite folders, contexts, projects
// and tasks in their sections, or above the favourites' placeholder. A drag stores one manual order
// for all kinds ("root_favorites"). Rows have no swipe actions; each kind has its own menu.
class FavoritesBody : public QWidget
{
    Q_OBJECT

public:
    explicit FavoritesBody(FavoritesBloc *bloc, AppBloc *appBloc, QWidget *parent = nullptr);

    ListPage *listPage() const { return m_page; }
    ListPlaceholder *placeholder() const;

private:
    QWidget *buildRow(const ListItemRef &item);
    QWidget *buildPlaceholder();

    QPointer<FavoritesBloc> m_bloc;
    ListPage *m_page;
    QPointer<ListPlaceholder> m_placeholder;
};
