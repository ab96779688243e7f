#pragma once

#include <QtCore/QDateTime>

#include <array>
#include <memory>

// Stored seconds turned into local date-times, remembered for the rows of one read. Every new
// local date-time makes the C library look at the system's time zone again (a file check when TZ
// is unset), and the rows of one read share many values (due times, event days). A cache lasts for
// one read only, so a change of the system's zone shows from the next read on.
//
// The cache is a fixed table of slots, each holding the last value whose seconds fell on it: many
// stored values are unique (creation and change moments), and a growing map of them costs more
// than converting them again.
//
// The row mappers use the cache of the running thread's `Scope`, and convert directly without one.
class LocalTimeCache
{
public:
    // Makes `cache` the running thread's cache for as long as the scope lasts.
    class Scope
    {
    public:
        explicit Scope(LocalTimeCache &cache);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        LocalTimeCache *m_previous;
    };

    // Looks whether the system's zone changed since the last read (see SystemTimeZone::follow).
    LocalTimeCache();

    // The running thread's cache, or null outside a scope.
    static LocalTimeCache *current();

    // See DateTimeExt::fromSecondsSinceEpoch and DateTimeExt::fromUtcTimestampToLocal.
    QDateTime instant(qint64 seconds);
    QDateTime wallClock(qint64 seconds);

private:
    struct Slot
    {
        qint64 seconds = 0;
        QDateTime value; // invalid while the slot is empty
    };
    static constexpr int slotBits = 9;
    using Slots = std::array<Slot, 1 << slotBits>;

    template<typename Convert>
    QDateTime remembered(std::unique_ptr<Slots> &slots, qint64 seconds, Convert convert);

    std::unique_ptr<Slots> m_instants;
    std::unique_ptr<Slots> m_wallClocks;
};
