#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

class DeviceSettings;

// The time of the last synchronisation as the status bar and the sync settings show it: "not yet",
// "today at <time>" or "<date> <time>", in the device's patterns.
QString lastSyncedTitle(const std::optional<QDateTime> &lastSyncDate, const DeviceSettings &settings);
