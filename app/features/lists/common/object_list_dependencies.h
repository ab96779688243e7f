#pragma once

#include "core/common/required.h"
#include "features/lists/common/list_row_dependencies.h"

#include <QtCore/QPointer>

#include <functional>

class AppBloc;
class AppSettings;
class DataChangeNotifier;
class ListOrderSaver;
class ContextRepository;
class FolderRepository;
class NavigationBloc;
class ProjectRepository;
class RouteVisibilityService;
class SortingRepository;
class TaskRepository;

// What the object lists without a selected day (a project, the inbox, the archive) read from; the
// shell builds it from the program's services.
struct ObjectListDependencies
{
    Required<TaskRepository> tasks;
    Required<ProjectRepository> projects;
    Required<FolderRepository> folders;
    Required<ContextRepository> contexts;
    Required<SortingRepository> sortings;
    Required<AppSettings> settings;
    // The program's hub of data changes: the lists follow what it announces.
    Required<DataChangeNotifier> changes;
    // What the rows of the lists are built from.
    ListRowDependencies rows;
    // Where a list stores the order the user gave it by dragging.
    Required<ListOrderSaver> orderSaver;
    // Tells the list whether its page is the one shown; without it the list always counts as shown.
    QPointer<RouteVisibilityService> routeVisibility;
    // The window's objects below are made after the services and are gone once it closes, so they
    // are asked for when they are needed; a screen shown on its own (in a test) has none of them.
    // The application's navigation state (inspector and filter columns); without it the screens
    // keep their own.
    std::function<NavigationBloc *()> navigation;
    // The application's state holder: its synchronisations and logouts reload the lists; without it
    // they reload only when the screen asks.
    std::function<AppBloc *()> appBloc;

    NavigationBloc *currentNavigation() const { return navigation ? navigation() : nullptr; }
    AppBloc *currentAppBloc() const { return appBloc ? appBloc() : nullptr; }
};
