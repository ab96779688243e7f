/*
 * Hosts the search content, handing the body a state holder that the screen does not own; the
 * guarded pointer turns null if that holder is destroyed first.
 */
#include "features/search/search_screen.h"

#include "features/search/search_bloc.h"
#include "features/search/search_body.h"

SearchScreen::SearchScreen(SearchBloc *bloc, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_bloc(bloc)
{ }

QWidget *SearchScreen::buildContent()
{
    return new SearchBody(m_bloc);
}
