#pragma once

#include "core/domain/sync/server_clock.h"

// The repositories' server clock, held as a member: over the registered sync configuration
// (`initNowCorrector`) or one handed over by the repository that cascades.
class NowCorrectorMixin
{
public:
    // Builds the clock over the sync configuration of the service locator.
    void initNowCorrector();
    // Fails with NowCorrectorNotInitializedException before `initNowCorrector`.
    QCoro::Task<QDateTime> correctedNow() const { return m_clock.now(); }

protected:
    NowCorrectorMixin() = default;
    ~NowCorrectorMixin() = default;

    ServerClock m_clock;
};
