/*
 * Sets the clock of a repository from the SyncConfig found through the service locator.
 */
#include "core/data/repository/now_corrector_mixin.h"

#include "core/common/service_locator.h"
#include "core/domain/sync/sync_config.h"

void NowCorrectorMixin::initNowCorrector()
{
    m_clock = ServerClock(locate<SyncConfig>());
}
