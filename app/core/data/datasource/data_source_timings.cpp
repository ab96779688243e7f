/*
 * Each timing operation builds one query object over the handle's executor, with object types and
 * states turned into their stored codes, and awaits its result. Rows become QVTiming objects
 * through ObjectGetter, while the light spans and timed objects come straight from the query. No
 * state is held here between calls.
 */
#include "core/data/datasource/data_source_timings.h"

#include "core/data/database/object_getter.h"
#include "core/data/database/object_queries.h"
#include "core/data/database/query_support.h"
#include "core/data/database/timing_queries.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/model/timed_object.h"
#include "core/domain/model/timing_span.h"

using query_support::enumCodes;

QCoro::Task<std::optional<QVTiming>> DataSourceTimings::getGlobalActiveTiming()
{
    TimingQuery query(executor());
    const std::optional<QVariantMap> row = co_await query.get();
    // An empty optional must not be dereferenced below, so a missing row leaves here as an absent
    // timing, not as a blank one.
    if (!row)
        co_return std::nullopt;
    co_return ObjectGetter<QVTiming>::toObject(*row);
}

QCoro::Task<QList<QVTiming>> DataSourceTimings::getTimings(qint64 parentId, QVObjectType parentType,
                                                           QList<QVObjectState> states)
{
    TimingsQuery query(enumCode(parentType), parentId, enumCodes(states), executor());
    // The rows become objects after the await, in this coroutine, whereas getTimingsForPeriod
    // converts them on the SQL thread.
    co_return ObjectGetter<QVTiming>::toObjects(co_await query.get());
}

QCoro::Task<QList<QVTiming>>
DataSourceTimings::getTimingsForPeriod(QDateTime firstDay, QList<QVObjectState> states, QDateTime lastDay)
{
    // A period holds thousands of timings: they become objects on the SQL thread.
    const TimingsForPeriodQuery query(std::move(firstDay), std::move(lastDay), enumCodes(states), executor());
    co_return co_await ObjectGetter<QVTiming>::read(executor(), query.statement());
}

QCoro::Task<QList<TimingSpan>>
DataSourceTimings::getTimingSpansForPeriod(QDateTime firstDay, QList<QVObjectState> states, QDateTime lastDay)
{
    // The signature puts the states between the two days, but the query takes both days first;
    // they share a type, so a swap would still compile.
    TimingsForPeriodQuery query(std::move(firstDay), std::move(lastDay), enumCodes(states), executor());
    co_return co_await query.spans();
}

QCoro::Task<> DataSourceTimings::deleteAllTimings(qint64 parentId, QVObjectType parentType)
{
    // The one write among these operations, and the only query that is also given the
    // server-corrected clock.
    DeleteTimingQuery query(enumCode(parentType), parentId, executor(), serverClock());
    co_await query.remove();
}

QCoro::Task<QList<TimingSpan>> DataSourceTimings::getTimingSpansRecursive(QVObjectType type, QString uuid)
{
    // The object is named by uuid here, whereas getTimings and deleteAllTimings take the parent's
    // numeric id.
    SubtreeTimingsQuery query(enumCode(type), std::move(uuid), executor());
    co_return co_await query.spans();
}

QCoro::Task<QList<TimedObject>> DataSourceTimings::getTimedObjects(QStringList uuids,
                                                                   QList<QVObjectState> states)
{
    TimedObjectsQuery query(std::move(uuids), enumCodes(states), executor());
    co_return co_await query.get();
}

QCoro::Task<QList<QVTiming>> DataSourceTimings::getRunningTimings()
{
    RunningTimingsQuery query(executor());
    co_return ObjectGetter<QVTiming>::toObjects(co_await query.get());
}
