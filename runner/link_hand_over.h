#pragma once

#include <QtCore/QByteArrayList>
#include <QtCore/QString>

// The links among a second start's arguments (those beginning "quorvel:", at most 64 KiB each),
// handed to the running instance one per connection over its per-user local socket at
// `socketPath`. The machine-wide loopback port never carries them. Returns how many were sent.
int handOverLinks(const QByteArrayList &arguments, const QString &socketPath);

// The running instance's link socket: the instance lock's path followed by ".links".
QString linkSocketPath(const QString &lockFilePath);
