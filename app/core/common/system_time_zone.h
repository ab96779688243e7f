#pragma once

#include <QtCore/QByteArray>

#include <chrono>

// The system's time zone as the C library sees it. With TZ unset, the library checks the system's
// zone file on every local-time conversion, and a stored date costs several of them. Pinning names
// the zone file in TZ, so the library reads it once; `follow` makes it read the file again after
// the file changed (the user moved to another zone), as it would have done unpinned.
namespace SystemTimeZone {

// Names `zoneFile` in TZ (":" and its path) when TZ is unset or empty, and does nothing otherwise
// (a zone the user chose stays). Sets the environment: call it at the start of `main`, before any
// thread runs. A host program that sets TZ to ":/etc/localtime" itself pins the same way.
void pin(const QByteArray &zoneFile = QByteArrayLiteral("/etc/localtime"));

// When TZ holds the pinned value, looks at the zone file (one file status) unless it looked less than
// `minimumGap` ago, and has the C library read it again when it changed since. Safe from any thread.
void follow(std::chrono::milliseconds minimumGap = std::chrono::milliseconds(0));

} // namespace SystemTimeZone
