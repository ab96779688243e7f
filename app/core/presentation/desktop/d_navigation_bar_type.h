#pragma once

// The kind of tree a branch panel shows: projects, contexts or file folders.
enum class DNavigationBarType { project, context, fileFolder };
