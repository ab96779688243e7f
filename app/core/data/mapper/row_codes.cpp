/*
 * Turns stored seconds and joined texts into domain values and back. Times are read through the
 * running thread's LocalTimeCache if a scope has set one and converted directly otherwise; writing
 * doesn't use the cache. The overloads for optional times pass an absent value through and convert
 * the rest.
 */
#include "core/data/mapper/row_codes.h"

#include "core/data/mapper/local_time_cache.h"
#include "core/domain/util/date_time_ext.h"

#include <QtCore/QHash>

namespace row_codes {

QDateTime instant(qint64 seconds)
{
    if (LocalTimeCache *cache = LocalTimeCache::current())
        return cache->instant(seconds);
    return DateTimeExt::fromSecondsSinceEpoch(seconds);
}

std::optional<QDateTime> instant(const std::optional<qint64> &seconds)
{
    if (!seconds)
        return std::nullopt;
    return instant(*seconds);
}

qint64 instantSeconds(const QDateTime &value)
{
    return DateTimeExt::secondsSinceEpoch(value);
}

std::optional<qint64> instantSeconds(const std::optional<QDateTime> &value)
{
    if (!value)
        return std::nullopt;
    return instantSeconds(*value);
}

QDateTime wallClock(qint64 seconds)
{
    if (LocalTimeCache *cache = LocalTimeCache::current())
        return cache->wallClock(seconds);
    return DateTimeExt::fromUtcTimestampToLocal(seconds);
}

std::optional<QDateTime> wallClock(const std::optional<qint64> &seconds)
{
    if (!seconds)
        return std::nullopt;
    return wallClock(*seconds);
}

std::optional<qint64> wallClockSeconds(const std::optional<QDateTime> &value)
{
    if (!value)
        return std::nullopt;
    // Pairs with wallClock; instantSeconds uses another conversion, so the two must not be swapped
    // for one column.
    return DateTimeExt::secondsSinceEpochUtc(*value);
}

std::optional<QString> joinSyncFields(const SyncFields &fields)
{
    if (fields.isEmpty())
        return std::nullopt;
    QStringList names;
    for (const QString &name : fields)
        names.append(name);
    return names.join(QLatin1Char(','));
}

SyncFields splitSyncFields(const std::optional<QString> &text)
{
    SyncFields fields;
    // Splitting an empty text gives one empty name, so emptiness has to be tested first.
    if (text && !text->isEmpty()) {
        for (const QString &name : text->split(QLatin1Char(',')))
            fields.insert(name);
    }
    return fields;
}

std::optional<QString> joinContexts(const QStringList &uuids)
{
    if (uuids.isEmpty())
        return std::nullopt;
    return uuids.join(QLatin1Char(','));
}

QStringList splitContexts(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return {};
    return text->split(QLatin1Char(','));
}

std::optional<Repetition> repetition(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    // Each thread has its own table, so no lock is needed.
    thread_local QHash<QString, Repetition> parsed;
    const auto found = parsed.constFind(*text);
    if (found != parsed.cend())
        return *found;
    // The rule is parsed before the table is touched, so a text whose parsing throws is not
    // remembered.
    std::optional<Repetition> rule = repetitionFromString(text);
    // With 256 texts held, the next new one empties the whole table and goes in as its only entry.
    if (parsed.size() >= 256)
        parsed.clear();
    parsed.insert(*text, *rule);
    return rule;
}

} // namespace row_codes
