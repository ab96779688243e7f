#pragma once

class Application;

// The app-wide search: provides SearchBloc to the application (made at once, so it follows data
// changes from the start) and feeds it the app bar's search field.
namespace SearchWiring {
void attach(Application &application);
} // namespace SearchWiring
