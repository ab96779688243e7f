#include "core/common/system_time_zone.h"

#include <QtCore/QtGlobal>

#if defined(Q_OS_UNIX)
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#endif

namespace SystemTimeZone {

#if defined(Q_OS_UNIX)

namespace {

struct FileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};

    bool operator==(const FileStamp &other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
            modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

// A missing file has the empty stamp, so its coming back counts as a change.
FileStamp stampOf(const QByteArray &path)
{
    struct stat status
    { };
    if (::stat(path.constData(), &status) != 0)
        return {};
    return { status.st_dev, status.st_ino, status.st_size, status.st_mtim };
}

struct Pinned
{
    std::mutex mutex;
    std::atomic<qint64> lastLook { 0 };
    QByteArray file = QByteArrayLiteral("/etc/localtime");
    QByteArray value = QByteArrayLiteral(":/etc/localtime"); // as TZ holds it when pinned
    std::optional<FileStamp> stamp; // unknown until the first look
};

Pinned &pinned()
{
    static Pinned state;
    return state;
}

qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void pin(const QByteArray &zoneFile)
{
    const char *current = std::getenv("TZ");
    if (current && *current)
        return;
    Pinned &state = pinned();
    const std::lock_guard lock(state.mutex);
    state.file = zoneFile;
    state.value = ':' + zoneFile;
    state.stamp = stampOf(zoneFile);
    ::setenv("TZ", state.value.constData(), 1);
    ::tzset();
}

void follow(std::chrono::milliseconds minimumGap)
{
    Pinned &state = pinned();
    const qint64 now = monotonicMs();
    if (minimumGap.count() > 0 && now - state.lastLook.load(std::memory_order_relaxed) < minimumGap.count())
        return;
    const std::lock_guard lock(state.mutex);
    state.lastLook = now;
    // Unpinned, the library looks by itself; a zone someone chose (a test, the user) stays as is.
    const char *current = std::getenv("TZ");
    if (!current || state.value != current)
        return;
    const FileStamp stamp = stampOf(state.file);
    const bool changed = state.stamp && !(*state.stamp == stamp);
    state.stamp = stamp;
    if (!changed)
        return;
    // The library keeps its rules while TZ keeps its text, so the file is named once with another
    // text ("./" in its folder part) and then as before. Only the value of TZ changes, never
    // whether it is set: the environment's table keeps its place, and a conversion on another
    // thread meanwhile reads one text or the other, both naming the same file.
    const qsizetype slash = state.file.lastIndexOf('/');
    const QByteArray aside = ':' + state.file.left(slash + 1) + "./" + state.file.mid(slash + 1);
    ::setenv("TZ", aside.constData(), 1);
    ::tzset();
    ::setenv("TZ", state.value.constData(), 1);
    ::tzset();
}

#else

void pin(const QByteArray &)
{ }

void follow(std::chrono::milliseconds)
{ }

#endif

} // namespace SystemTimeZone
