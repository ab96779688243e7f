/*
 * Reads a received event by three keyed wire_reader calls into a local record; there is no writing
 * counterpart.
 */
#include "core/data/api/api_event.h"

#include "core/data/api/wire_reader.h"

ApiEvent ApiEvent::fromJson(const QJsonObject &json)
{
    ApiEvent record;
    record.object = wire_reader::text(json, QStringLiteral("object"));
    record.eventType = wire_reader::integer(json, QStringLiteral("event_type"));
    record.eventDate = wire_reader::text(json, QStringLiteral("event_date"));
    return record;
}
