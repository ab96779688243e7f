#pragma once

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <memory>

class SyncConfig;

// The server-corrected now: the local time without milliseconds plus the server time difference
// that the sync configuration holds (0 when none). The difference is read afresh for every call.
class NowCorrectorMixin
{
public:
    // Looks the sync configuration up in the service locator and keeps it.
    void initNowCorrector();
    // Fails with NowCorrectorNotInitializedException before `initNowCorrector`.
    QCoro::Task<QDateTime> correctedNow() const;
    // The same from a given configuration (for work that must not touch the mixin's owner after a
    // suspension).
    static QCoro::Task<QDateTime> correctedNow(std::shared_ptr<SyncConfig> syncConfig);

protected:
    NowCorrectorMixin() = default;
    ~NowCorrectorMixin() = default;

    std::shared_ptr<SyncConfig> m_syncConfig;
};
