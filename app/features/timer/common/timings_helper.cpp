/*
 * Fetches an object's timings by passing its type and uuid to the repository's recursive read, and
 * hands that read's task to the caller to await.
 */
#include "features/timer/common/timings_helper.h"

#include "core/domain/model/qv_object.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/repository/timing_repository.h"

TimingsHelper::TimingsHelper(std::shared_ptr<TimingRepository> timings)
    : m_timings(std::move(timings))
{ }

QCoro::Task<QList<QVTiming>> TimingsHelper::getTimingsRecursiveFor(const QVObject &object) const
{
    return m_timings->getTimingsRecursive(object.objectType(), object.uuid);
}
