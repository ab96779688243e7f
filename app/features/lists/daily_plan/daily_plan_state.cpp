/*
 * Gives the daily plan's state its starting value, its comparison and a readable text form.
 */
#include "features/lists/daily_plan/daily_plan_state.h"

#include "core/common/clock.h"
#include "core/domain/util/date_time_ext.h"

#include <QtCore/QStringList>

DailyPlanState DailyPlanState::initial()
{
    // The clock is read once, so both dates agree even around midnight.
    const QDateTime today = DateTimeExt::startOfDay(Clock::now());
    return { today, today, std::make_shared<const QSet<QDateTime>>(), {} };
}

bool DailyPlanState::operator==(const DailyPlanState &other) const
{
    // Both marker sets are dereferenced, so neither may be null; an empty set stands for no
    // markers.
    return selectedDate == other.selectedDate && focusedDate == other.focusedDate &&
        *indicatorSet == *other.indicatorSet && dayDataMap == other.dayDataMap;
}

QString DailyPlanState::toString() const
{
    // A QSet has no fixed order, so the dates are sorted to give equal states the same text. The
    // map's keys already come sorted.
    QList<QDateTime> marked(indicatorSet->cbegin(), indicatorSet->cend());
    std::sort(marked.begin(), marked.end());
    QStringList markedText;
    for (const QDateTime &day : marked)
        markedText.append(day.toString(Qt::ISODate));
    QStringList days;
    for (const QDateTime &day : dayDataMap.keys())
        days.append(day.toString(Qt::ISODate));
    return QStringLiteral(
               "DailyPlanState(selectedDate: %1, focusedDate: %2, indicatorSet: {%3}, dayDataMap: {%4})")
        .arg(selectedDate.toString(Qt::ISODate), focusedDate.toString(Qt::ISODate),
             markedText.join(QStringLiteral(", ")), days.join(QStringLiteral(", ")));
}
