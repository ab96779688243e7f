/*
 * Passes the object's type and uuid to the timing repository, whose query does the whole walk
 * through the descendants; no timings are collected or filtered here.
 */
#include "features/shared/timer/timings_helper.h"

#include "core/domain/model/qv_object.h"
#include "core/domain/model/timing_span.h"
#include "core/domain/repository/timing_repository.h"

TimingsHelper::TimingsHelper(std::shared_ptr<TimingRepository> timings)
    : m_timings(std::move(timings))
{ }

QCoro::Task<QList<TimingSpan>> TimingsHelper::getTimingsRecursiveFor(const QVObject &object) const
{
    return m_timings->getTimingSpansRecursive(object.objectType(), object.uuid);
}
