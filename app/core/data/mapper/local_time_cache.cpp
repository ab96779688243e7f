#include "core/data/mapper/local_time_cache.h"

#include "core/common/system_time_zone.h"
#include "core/domain/util/date_time_ext.h"

namespace {

thread_local LocalTimeCache *runningCache = nullptr;

template<typename Convert>
QDateTime remembered(QHash<qint64, QDateTime> &values, qint64 seconds, Convert convert)
{
    auto found = values.constFind(seconds);
    if (found == values.constEnd())
        found = values.insert(seconds, convert(seconds));
    return *found;
}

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
    runningCache = m_previous;
}

LocalTimeCache *LocalTimeCache::current()
{
    return runningCache;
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
