#pragma once

class FeatureContext;

// Every feature of the application, installed once into the shell's context.
namespace AppFeatures {
void install(FeatureContext &context);
}
