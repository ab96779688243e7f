#pragma once

#include "core/data/mapper/field_codecs.h"
#include "core/data/mapper/field_table.h"
#include "core/domain/model/qv_event.h"

// "Event". The row's uuid is the event's hash; it is not read back. Received events are read by
// the sync engine itself.
template<> struct FieldTable<QVEvent>
{
    static QVariant hash(const QVEvent &event) { return event.eventHash(); }

    static constexpr auto fields = [] {
        using namespace field_codecs;
        using namespace field_table;
        return std::tuple(rowField<Integer>(&QVEvent::internalId, "internal_id"),
                          computedColumn<QVEvent>("uuid", &hash),
                          field<Text>(&QVEvent::objectUuid, "object_uuid", u"object"),
                          field<Code>(&QVEvent::type, "event_type", u"event_type"),
                          field<WallClock>(&QVEvent::date, "event_date", u"event_date"),
                          rowField<Flag>(&QVEvent::isSynced, "is_synced"));
    }();
};
