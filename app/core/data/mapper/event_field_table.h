#pragma once

#include "core/data/mapper/field_table_base.h"
#include "core/domain/model/qv_event.h"

// "Event". The row's uuid is the event's hash; it is not read back. Received events are read by
// the sync engine itself.
template<> struct FieldTable<QVEvent> : FieldTableBase
{
    static QVariant hash(const QVEvent &event) { return event.eventHash(); }

    // clang-format off
    static constexpr auto fields = std::tuple(
        rowField<Integer>(&QVEvent::internalId, "internal_id"),
        computedColumn<QVEvent>("uuid", &hash),
        field<Text>(&QVEvent::objectUuid, "object_uuid", u"object"),
        field<Code>(&QVEvent::type, "event_type", u"event_type"),
        field<WallClock>(&QVEvent::date, "event_date", u"event_date"),
        rowField<Flag>(&QVEvent::isSynced, "is_synced"));
    // clang-format on
};
