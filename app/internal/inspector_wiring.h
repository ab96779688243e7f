#pragma once

#include "features/inspector_view/domain/inspector_dependencies.h"
#include "features/inspector_view/presentation/inspector_view_dependencies.h"
#include "internal/service_locator.h"

#include <functional>
#include <memory>

class FeatureContext;
class NavigationBloc;
struct DatesRowContext;

// The shell's part of the inspector pane: the services of its state holder and of its view, and
// the builder that fills every inspector panel.
namespace InspectorWiring {

// What every inspector panel of a program is built over, made once when the program installs it.
struct Dependencies
{
    InspectorDependencies state;
    // Without the navigation, which is the window's and is read as each panel opens.
    InspectorViewDependencies view;
    // The navigation of the program's application; none before it is made.
    std::function<NavigationBloc *()> navigation;
};

// The repositories, settings and object commands of the program's services.
InspectorDependencies services(ServiceLocator &locator = ServiceLocator::instance());
// The editor, delete flow, time cards and date chips of the program.
InspectorViewDependencies viewServices(std::shared_ptr<const DatesRowContext> datesRow,
                                       ServiceLocator &locator = ServiceLocator::instance());
// Both, with the date chips over the pickers of `context`.
Dependencies dependencies(FeatureContext &context, ServiceLocator &locator);

// Contributes the inspector pane as the content of every inspector panel: a state holder for the
// panel's kind and the current location's object, read at once and after every finished
// synchronisation, closed with the pane.
void install(FeatureContext &context, const Dependencies &dependencies);

} // namespace InspectorWiring
