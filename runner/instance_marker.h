#pragma once

#include <QtCore/QString>

// The marker that tells a start of the program whether another instance is running. The first
// instance holds it for its whole run; the system drops it when the process ends, however it ends.
// Nobody waits on it: it only marks presence.
//
// Windows: the named mutex "Global\com.kelvroworks.qv2", one per machine.
// Elsewhere: an exclusive `flock` on a per-user lock file. Its place is the environment variable
// QV_INSTANCE_LOCK_FILE when set (tests use it so that they never meet a real running instance),
// else "quorvel2.lock" in $XDG_RUNTIME_DIR, else "quorvel2-<uid>.lock" in the temporary folder.
class InstanceMarker
{
public:
    enum class Outcome { firstInstance, alreadyRunning };

    // `lockFilePath` is used where the marker is a lock file; empty means the default place.
    explicit InstanceMarker(QString lockFilePath = {});
    ~InstanceMarker();
    InstanceMarker(const InstanceMarker &) = delete;
    InstanceMarker &operator=(const InstanceMarker &) = delete;

    // Creates and takes the marker. Only a marker held by another instance gives `alreadyRunning`;
    // any other outcome, a failure to create the marker included, counts as the first instance.
    Outcome acquire();

    // The lock file used where the marker is a lock file (see above).
    static QString defaultLockFilePath();

private:
    QString m_lockFilePath;
#if defined(_WIN32)
    void *m_mutex = nullptr;
#else
    int m_fd = -1;
#endif
};
