#pragma once

class FeatureContext;
class ServiceLocator;

// Every feature of the application, installed into the context of one program over that
// program's services in `locator`, which outlives the context.
namespace AppFeatures {
void install(FeatureContext &context, ServiceLocator &locator);
}
