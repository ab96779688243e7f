#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <memory>

struct ListInfo;

// The state of the daily plan: the day shown, the calendar's day, the marked days and the lists of
// the days already read. The marker set and the day lists are shared values: a view can tell a new
// one from the one it drew by its address.
struct DailyPlanState
{
    using IndicatorSet = std::shared_ptr<const QSet<QDateTime>>;
    using DayDataMap = QMap<QDateTime, std::shared_ptr<const ListInfo>>;

    QDateTime selectedDate; // a start of day
    QDateTime focusedDate;
    IndicatorSet indicatorSet = std::make_shared<const QSet<QDateTime>>();
    DayDataMap dayDataMap; // keyed by the start of the day

    // Today selected and focused, nothing read.
    static DailyPlanState initial();

    std::shared_ptr<const ListInfo> dayData(const QDateTime &day) const { return dayDataMap.value(day); }

    // Day lists compare by identity, marker sets by their dates.
    bool operator==(const DailyPlanState &other) const;
    QString toString() const;
};
