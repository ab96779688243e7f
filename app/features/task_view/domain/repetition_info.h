#pragma once

#include "features/lists/common/objects_result.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

// One date of the indicator strip of a recurring task.
struct IndicatorData
{
    int day = 0; // day of the month
    QString upperText; // short weekday name
    QString lowerText; // short month name
    IndicatorType type = IndicatorType::other;
    QDateTime date; // the occurrence day

    bool operator==(const IndicatorData &other) const = default;
};

// The recurrence summary that task rows carry.
class RepetitionInfo
{
public:
    QList<IndicatorData> indicatorDataList;
};
