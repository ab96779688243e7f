#pragma once

#include "core/domain/sync/server_clock.h"

// The repositories' server clock, held as a member: the clock of the repository's own data source
// (`initNowCorrector`) or one handed over by the repository that cascades.
class NowCorrectorMixin
{
public:
    // Takes the clock whose stored server time difference corrects `correctedNow`.
    void initNowCorrector(ServerClock clock) { m_clock = std::move(clock); }
    // Fails with NowCorrectorNotInitializedException before `initNowCorrector`.
    QCoro::Task<QDateTime> correctedNow() const { return m_clock.now(); }

protected:
    NowCorrectorMixin() = default;
    ~NowCorrectorMixin() = default;

    ServerClock m_clock;
};
