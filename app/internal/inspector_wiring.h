#pragma once

#include <memory>

class FeatureContext;
struct InspectorDependencies;
struct InspectorViewDependencies;
struct DatesRowContext;

// The shell's part of the inspector pane: the services of its state holder and of its view, and
// the builder that fills every inspector panel.
namespace InspectorWiring {

// The repositories, settings and object commands of the registrations.
InspectorDependencies services();
// The editor, delete flow, time cards, date chips and navigation of the application.
InspectorViewDependencies viewServices(std::shared_ptr<const DatesRowContext> datesRow);

// Contributes the inspector pane as the content of every inspector panel: a state holder for the
// panel's kind and the current location's object, read at once and after every finished
// synchronisation, closed with the pane.
void install(FeatureContext &context);

} // namespace InspectorWiring
