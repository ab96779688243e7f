#include "runner/instance_marker.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#if defined(_WIN32)
#include "runner/windows_api.h"
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

InstanceMarker::InstanceMarker(QString lockFilePath)
    : m_lockFilePath(lockFilePath.isEmpty() ? defaultLockFilePath() : std::move(lockFilePath))
{ }

QString InstanceMarker::defaultLockFilePath()
{
    const QString overridden = qEnvironmentVariable("QV_INSTANCE_LOCK_FILE");
    if (!overridden.isEmpty())
        return overridden;
#if defined(_WIN32)
    return {};
#else
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeFolder.isEmpty())
        return QDir(runtimeFolder).filePath(QStringLiteral("quorvel2.lock"));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("quorvel2-%1.lock").arg(getuid()));
#endif
}

#if defined(_WIN32)

InstanceMarker::~InstanceMarker()
{
    if (m_mutex)
        CloseHandle(m_mutex);
}

InstanceMarker::Outcome InstanceMarker::acquire()
{
    // Owned by the creator; the last error must be read before any other call can change it.
    m_mutex = CreateMutexW(nullptr, TRUE, L"Global\\com.kelvroworks.qv2");
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    return existed ? Outcome::alreadyRunning : Outcome::firstInstance;
}

#else

InstanceMarker::~InstanceMarker()
{
    // Closing the descriptor drops the lock; the file stays for the next start.
    if (m_fd >= 0)
        close(m_fd);
}

InstanceMarker::Outcome InstanceMarker::acquire()
{
    // Close-on-exec, so that a program this one starts never inherits the lock; no symbolic links,
    // since the file may lie in a shared temporary folder.
    const QByteArray path = QFile::encodeName(m_lockFilePath);
    m_fd = open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return Outcome::firstInstance;
    int result;
    do {
        result = flock(m_fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0)
        return Outcome::firstInstance;
    const bool heldElsewhere = errno == EWOULDBLOCK;
    close(m_fd);
    m_fd = -1;
    return heldElsewhere ? Outcome::alreadyRunning : Outcome::firstInstance;
}

#endif
