#pragma once

#include <functional>

class FeatureContext;
class SearchBloc;

// Installs "/search"; the screen shows the app-wide search state holder that `bloc` gives.
void installSearch(FeatureContext &context, std::function<SearchBloc *()> bloc);
