#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QString>

#include <optional>

// What totals need of one timing: its row, its object and its bounds in Unix seconds. The light
// form of QVTiming for reads of many timings (a folder's time card).
struct TimingSpan
{
    qint64 internalId = 0;
    QVObjectType parentType = QVObjectType::task;
    QString parentUuid;
    qint64 start = 0;
    // None while the timing runs.
    std::optional<qint64> stop;
    // Filled only while the timing runs (a card stops it by uuid).
    QString uuid;

    bool operator==(const TimingSpan &) const = default;
};
