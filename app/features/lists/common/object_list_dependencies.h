#pragma once

#include "core/common/qv_exception.h"
#include "features/lists/common/list_row_dependencies.h"

#include <QtCore/QPointer>

#include <memory>

class AppBloc;
class AppSettings;
class ListOrderSaver;
class ContextRepository;
class FolderRepository;
class NavigationBloc;
class ProjectRepository;
class RouteVisibilityService;
class SortingRepository;
class TaskRepository;

// What the object lists without a selected day (a project, the inbox, the archive) read from; the
// shell builds it from its registrations. A read that needs a part left empty fails with
// MissingListDependencyException.
struct ObjectListDependencies
{
    std::shared_ptr<TaskRepository> tasks;
    std::shared_ptr<ProjectRepository> projects;
    std::shared_ptr<FolderRepository> folders;
    std::shared_ptr<ContextRepository> contexts;
    std::shared_ptr<SortingRepository> sortings;
    std::shared_ptr<AppSettings> settings;
    // What the rows of the lists are built from.
    ListRowDependencies rows;
    // Where a list stores the order the user gave it by dragging; without it a drag stores nothing.
    std::shared_ptr<ListOrderSaver> orderSaver;
    // The application's navigation state (inspector and filter columns); without it the screens
    // keep their own.
    QPointer<NavigationBloc> navigation;
    // Tells the list whether its page is the one shown; without it the list always counts as shown.
    QPointer<RouteVisibilityService> routeVisibility;
    // The application's state holder: its synchronisations and logouts reload the lists; without it
    // they reload only when the screen asks.
    QPointer<AppBloc> appBloc;
};

class MissingListDependencyException : public QVException
{
public:
    using QVException::QVException;

    // Throws unless `part` is set.
    template<typename T> static const T &check(const T &part, const char *what)
    {
        if (!part)
            throw MissingListDependencyException(QStringLiteral("The list needs ") + QLatin1String(what));
        return part;
    }
};
