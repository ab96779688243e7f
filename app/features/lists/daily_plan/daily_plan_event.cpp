#include "features/lists/daily_plan/daily_plan_event.h"

#include "core/domain/model/qv_enum_traits.h"

namespace {

QString text(const QDateTime &date)
{
    return date.toString(Qt::ISODate);
}
QString text(const std::optional<QDateTime> &date)
{
    return date ? text(*date) : QStringLiteral("null");
}
QString text(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
QString text(const ListItemRef &item)
{
    return item ? item->uuid : QStringLiteral("null");
}

QString format(const char *name, const QString &fields)
{
    return QStringLiteral("DailyPlanEvent.%1(%2)").arg(QLatin1String(name), fields);
}

} // namespace

QString toString(const DailyPlanEvent &event)
{
    struct Visitor
    {
        QString operator()(const DailyPlanRequestDataEvent &e) const
        {
            return format("requestData",
                          QStringLiteral("date: %1, requestIndicators: %2")
                              .arg(text(e.date), text(e.requestIndicators)));
        }
        QString operator()(const DailyPlanRequestIndicatorsEvent &e) const
        {
            return format("requestIndicators", QStringLiteral("fromDate: ") + text(e.fromDate));
        }
        QString operator()(const DailyPlanDeleteEvent &e) const
        {
            return format("delete", QStringLiteral("item: ") + text(e.item));
        }
        QString operator()(const DailyPlanToggleCompletionEvent &e) const
        {
            return format(
                "toggleCompletion",
                QStringLiteral("item: %1, completionDate: %2").arg(text(e.item), text(e.completionDate)));
        }
        QString operator()(const DailyPlanToggleRepetitionSkippedEvent &e) const
        {
            return format("toggleRepetitionSkipped",
                          QStringLiteral("taskUuid: %1, isSkipped: %2, eventDate: %3")
                              .arg(e.taskUuid, text(e.isSkipped), text(e.eventDate)));
        }
        QString operator()(const DailyPlanToggleFavoriteEvent &e) const
        {
            return format("toggleFavorite", QStringLiteral("item: ") + text(e.item));
        }
        QString operator()(const DailyPlanFocusedDateChangedEvent &e) const
        {
            return format("focusedDateChanged", QStringLiteral("focusedDate: ") + text(e.focusedDate));
        }
        QString operator()(const DailyPlanChangeObjectDateEvent &e) const
        {
            return format("changeObjectDate",
                          QStringLiteral("item: %1, newDate: %2").arg(text(e.item), text(e.newDate)));
        }
        QString operator()(const DailyPlanChangeStatusEvent &e) const
        {
            return format("changeStatus",
                          QStringLiteral("item: %1, status: %2").arg(text(e.item), enumText(e.status)));
        }
    };
    return std::visit(Visitor {}, event);
}
