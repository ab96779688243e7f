#pragma once

#include "features/lists/common/list_object_actions.h"
#include "features/lists/common/list_row_dependencies.h"

#include <QtCore/QPointer>

#include <memory>

class AppBloc;
class DataChangeNotifier;
class RouteVisibilityService;
class SearchReads;

// What the search works with; the shell fills it from the program's services.
struct SearchDependencies
{
    Required<SearchReads> reads;
    // The program's hub of data changes: the results follow what it announces.
    Required<DataChangeNotifier> changes;
    // What the rows are built from (and the objects the results name are read from).
    ListRowDependencies rows;
    // The row actions (delete, completion, favourite, skip).
    Required<ListObjectActions> actions;
    // Tells the search whether its page is the one shown; without it the search always counts as shown.
    QPointer<RouteVisibilityService> routeVisibility;
    // The application's state holder: its synchronisations and logouts reload the results; without
    // it they reload only on data changes.
    QPointer<AppBloc> appBloc;
};
