#include "features/lists/daily_plan/daily_plan_event.h"

namespace {

QString text(const QDateTime &date)
{
    return date.toString(Qt::ISODate);
}

QString format(const char *name, const QString &fields)
{
    return QStringLiteral("%1.%2(%3)")
        .arg(QLatin1String(DailyPlanEventFamily::name), QLatin1String(name), fields);
}

} // namespace

QString toString(const DailyPlanRequestDataEvent &event)
{
    return format("requestData",
                  QStringLiteral("date: %1, requestIndicators: %2")
                      .arg(text(event.date),
                           event.requestIndicators ? QStringLiteral("true") : QStringLiteral("false")));
}

QString toString(const DailyPlanRequestIndicatorsEvent &event)
{
    return format("requestIndicators", QStringLiteral("fromDate: ") + text(event.fromDate));
}

QString toString(const DailyPlanFocusedDateChangedEvent &event)
{
    return format("focusedDateChanged", QStringLiteral("focusedDate: ") + text(event.focusedDate));
}

QString toString(const DailyPlanChangeObjectDateEvent &event)
{
    return format("changeObjectDate",
                  QStringLiteral("item: %1, newDate: %2")
                      .arg(event.item ? event.item->uuid : QStringLiteral("null"), text(event.newDate)));
}

QString toString(const DailyPlanDayCompletedEvent &event)
{
    return format("dayCompleted", QStringLiteral("day: ") + text(event.day));
}
