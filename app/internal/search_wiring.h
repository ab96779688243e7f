#pragma once

class Application;
class SearchBloc;

// The app-wide search: provides SearchBloc to the application (made at once, so it follows data
// changes from the start) and feeds it the app bar's search field.
namespace SearchWiring {
void attach(Application &application);
// The app-wide search of the running application; null without one.
SearchBloc *current();
} // namespace SearchWiring
