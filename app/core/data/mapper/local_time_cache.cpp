/*
 * Gives row conversions a per-thread cache to find: a Scope points the thread at a cache,
 * current() hands it out, and remembered() converts a value only when its slot can't answer.
 */
#include "core/data/mapper/local_time_cache.h"

#include "core/common/system_time_zone.h"
#include "core/domain/util/date_time_ext.h"

namespace {

thread_local LocalTimeCache *runningCache = nullptr;

} // namespace

LocalTimeCache::LocalTimeCache()
{
    SystemTimeZone::follow();
}

LocalTimeCache::Scope::Scope(LocalTimeCache &cache)
    : m_previous(runningCache)
{
    runningCache = &cache;
}

LocalTimeCache::Scope::~Scope()
{
    // Restoring the outer cache lets scopes nest, as long as they end in reverse order.
    runningCache = m_previous;
}

LocalTimeCache *LocalTimeCache::current()
{
    return runningCache;
}

template<typename Convert>
QDateTime LocalTimeCache::remembered(std::unique_ptr<Slots> &slots, qint64 seconds, Convert convert)
{
    if (!slots)
        slots = std::make_unique<Slots>();
    // Fibonacci hashing spreads nearby seconds (the minutes of one day) over the table.
    const auto index = size_t((quint64(seconds) * 0x9E3779B97F4A7C15ULL) >> (64 - slotBits));
    // The top 9 bits pick one of 512 slots: 60 falls on slot 42, 120 on slot 84.
    Slot &slot = (*slots)[index];
    // An empty slot also says 0 seconds, so validity is what tells it from a remembered 0.
    if (slot.seconds != seconds || !slot.value.isValid()) {
        slot.seconds = seconds;
        slot.value = convert(seconds);
    }
    return slot.value;
}

QDateTime LocalTimeCache::instant(qint64 seconds)
{
    return remembered(m_instants, seconds,
                      [](qint64 value) { return DateTimeExt::fromSecondsSinceEpoch(value); });
}

QDateTime LocalTimeCache::wallClock(qint64 seconds)
{
    return remembered(m_wallClocks, seconds,
                      [](qint64 value) { return DateTimeExt::fromUtcTimestampToLocal(value); });
}
