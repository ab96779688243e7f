#pragma once

#include "core/common/qv_exception.h"

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <memory>

class ServerTimeDiffSource;

// The server-corrected now was asked of a clock that has no time difference source.
class NowCorrectorNotInitializedException : public QVException
{
public:
    NowCorrectorNotInitializedException()
        : QVException(
              QStringLiteral("NowCorrector mixin must be initialized by calling \"initNowCorrector\"!"))
    { }
};

// The server-corrected now: the clock's local time without milliseconds plus the stored server time
// difference (0 when none is stored). The difference is read afresh at every call, so a value stored
// by the sync meanwhile counts at once; a failing read reaches the caller. Copies share the source.
class ServerClock
{
public:
    ServerClock() = default;
    explicit ServerClock(std::shared_ptr<ServerTimeDiffSource> source);

    // Fails with NowCorrectorNotInitializedException on a clock built without a source.
    QCoro::Task<QDateTime> now() const;
    bool isSet() const { return m_source != nullptr; }

private:
    static QCoro::Task<QDateTime> read(std::shared_ptr<ServerTimeDiffSource> source);

    std::shared_ptr<ServerTimeDiffSource> m_source;
};
