#pragma once

#include <functional>

class FeatureContext;
class SearchBloc;

// What the search screen is handed at install.
struct SearchScreenDependencies
{
    // The app-wide search state holder; it is made with the window, so it is asked for per screen.
    std::function<SearchBloc *()> bloc;
};

// Installs "/search"; the screen shows the app-wide search state holder.
void installSearch(FeatureContext &context, const SearchScreenDependencies &dependencies);
