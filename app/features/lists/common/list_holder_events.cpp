/*
 * Builds the text forms of the common list events, called by the toString visitor with the
 * family's name and the event's fields. The text overloads turn single values into words, and
 * format sets them in the shared pattern. Nothing here depends on the family's type, so one set of
 * functions serves every list.
 */
#include "features/lists/common/list_holder_events.h"

#include "core/domain/model/qv_enum_traits.h"

namespace {

QString text(const ListItemRef &item)
{
    return item ? item->uuid : QStringLiteral("null");
}
QString text(const std::optional<QDateTime> &date)
{
    // ISODate leaves out milliseconds, so dates that differ only there read the same; an invalid
    // date gives an empty text, not "null".
    return date ? date->toString(Qt::ISODate) : QStringLiteral("null");
}
QString text(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
QString format(const char *family, const char *name, const QString &fields = {})
{
    // One call fills all three markers in a single pass, so a "%1" inside a field's text stays as
    // it is.
    return QStringLiteral("%1.%2(%3)").arg(QLatin1String(family), QLatin1String(name), fields);
}

} // namespace

namespace ListHolderEventText {

QString requestData(const char *family)
{
    // No fields are written: a request after a data change reads the same as a direct one.
    return format(family, "requestData");
}
QString contentCompleted(const char *family, quint64 shown)
{
    return format(family, "contentCompleted", QStringLiteral("shown: %1").arg(shown));
}
QString remove(const char *family, const ListItemRef &item)
{
    return format(family, "delete", QStringLiteral("item: ") + text(item));
}
QString toggleCompletion(const char *family, const ListItemRef &item, const std::optional<QDateTime> &date)
{
    return format(family, "toggleCompletion",
                  QStringLiteral("item: %1, completionDate: %2").arg(text(item), text(date)));
}
QString toggleFavorite(const char *family, const ListItemRef &item)
{
    return format(family, "toggleFavorite", QStringLiteral("item: ") + text(item));
}
QString toggleRepetitionSkipped(const char *family, const QString &taskUuid, bool isSkipped,
                                const QDateTime &eventDate)
{
    return format(family, "toggleRepetitionSkipped",
                  QStringLiteral("taskUuid: %1, isSkipped: %2, eventDate: %3")
                      .arg(taskUuid, text(isSkipped), text(std::optional<QDateTime>(eventDate))));
}
QString changeStatus(const char *family, const ListItemRef &item, QVObjectStatus status)
{
    return format(family, "changeStatus",
                  QStringLiteral("item: %1, status: %2").arg(text(item), enumName(status)));
}

} // namespace ListHolderEventText
