#pragma once

#include <QtCore/QDateTime>
#include <qcoro/qcorotask.h>

// The server-corrected now: the clock's local time without milliseconds plus the stored server
// time difference (0 when none is stored). The difference is read afresh at every call from the
// `ServerTimeDiffSource` of the service locator; a failing read reaches the caller.
QCoro::Task<QDateTime> correctedNow();
