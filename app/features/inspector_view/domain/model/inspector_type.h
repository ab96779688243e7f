#pragma once

// The kind of object the inspector pane describes. Never stored.
enum class InspectorType { project, folder, context };
