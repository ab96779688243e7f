#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

// The time of the last synchronisation as the status bar and the sync settings show it: "not yet",
// "today at <time>" or "<date> <time>".
QString lastSyncedTitle(const std::optional<QDateTime> &lastSyncDate);
