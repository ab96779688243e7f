#pragma once

#include "core/data/mapper/field_table_base.h"
#include "core/domain/model/qv_file_folder.h"

// "FileFolder". Its record always carries an empty "memo".
template<> struct FieldTable<QVFileFolder> : FieldTableBase
{
    // clang-format off
    static constexpr auto fields = std::tuple(
        field<Identity>(&QVFileFolder::uuid, "uuid", u"uuid").at(0),
        field<Text>(&QVFileFolder::title, "title", u"title").at(3),
        field<Code>(&QVFileFolder::state, "state", u"state").at(1),
        field<Code>(&QVFileFolder::type, "type", u"type").at(2),
        wireConstant(u"memo", u"").at(4),
        rowField<Integer>(&QVFileFolder::internalId, "internal_id"),
        field(&QVFileFolder::parentUuid, "parent", u"parent", Parent { "FileFolder" }).at(5),
        field<Instant>(&QVFileFolder::creationDate, "creation_date", u"creation_date").at(6),
        field<Instant>(&QVFileFolder::changedDate, "changed_date", u"changed_date").at(7),
        rowField<Flag>(&QVFileFolder::isSynced, "is_synced"));
    // clang-format on
};
