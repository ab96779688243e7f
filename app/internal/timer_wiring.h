#pragma once

#include "internal/service_locator.h"

#include <memory>

class DataSource;
class EventRepository;
struct TimerNavigation;
struct TimerDependencies;
struct TimeTrackerDependencies;
class Application;
class ActiveTimingBloc;
class ProgramApplication;

// The shell's part of time tracking: the services of its state holders, and the app-wide holder
// of the running timing wired to the desktop frame.
namespace TimerWiring {

// The batched reads of the time tracker and the timeline over the data source.
void addReads(TimerDependencies &services, std::shared_ptr<DataSource> source,
              std::shared_ptr<EventRepository> events);

// The task card, the object lists and the help links, through the shell; the lists open in the
// navigation of `shown`.
TimerNavigation navigation(std::shared_ptr<const ProgramApplication> shown);
// The navigation, and functions that ask the program's application for its holders.
TimeTrackerDependencies trackerDependencies(ServiceLocator &locator);

// From the program's services; one that is not registered fails here with its name.
TimerDependencies servicesFromLocator(ServiceLocator &locator = ServiceLocator::instance());

// Provides the app-wide ActiveTimingBloc of `application` and makes it now: the frame shows the
// floating panel while a timing runs; after every synchronisation and after a logout the holder
// reloads and the ticker re-reads the running timing; the lifecycle follows the main window.
ActiveTimingBloc *attach(Application &application);

} // namespace TimerWiring
