#pragma once

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

#include <memory>

class SyncConfig;

namespace sync_clock {

// The clock's now in whole seconds plus the server time difference stored in `config` (0 when
// none is stored).
QCoro::Task<QDateTime> correctedNow(std::shared_ptr<SyncConfig> config);

} // namespace sync_clock
