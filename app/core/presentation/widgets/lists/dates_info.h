#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QHashFunctions>
#include <QtCore/QString>

#include <optional>

// Colouring class of the dates of a row.
enum class DatesStatus {
    overdue, // the end date-time lies before now
    today, // the end date is today and not yet past
    other, // everything else
};

// The dates of a task or project row. Two values are equal when their text and status are equal.
struct DatesInfo
{
    QString datesTitle; // the dates text shown on the row (or the text of a done occurrence)
    std::optional<QString> startDateTitle; // set only when the row shows start times
    std::optional<QString> endDateTitle; // set only when the row shows end times
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    DatesStatus status = DatesStatus::other;

    bool operator==(const DatesInfo &other) const
    {
        return datesTitle == other.datesTitle && status == other.status;
    }
};

inline size_t qHash(const DatesInfo &info, size_t seed = 0)
{
    return qHashMulti(seed, info.datesTitle, int(info.status));
}
