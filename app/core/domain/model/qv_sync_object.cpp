#include "core/domain/model/qv_sync_object.h"

QDateTime qvEpochZero()
{
    // Every object starts with these dates, and working out a local time asks the system's time
    // zone each time: a download of thousands of objects paid for it thousands of times.
    static const QDateTime zero = QDateTime::fromSecsSinceEpoch(0);
    return zero;
}
