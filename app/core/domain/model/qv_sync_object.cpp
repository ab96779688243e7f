#include "core/domain/model/qv_sync_object.h"

QDateTime qvEpochZero()
{
    return QDateTime::fromSecsSinceEpoch(0);
}
