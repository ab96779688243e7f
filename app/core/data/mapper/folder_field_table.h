#pragma once

#include "core/data/mapper/field_codecs.h"
#include "core/data/mapper/field_table.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/util/system_object_titles.h"

// "Folder"
template<> struct FieldTable<QVFolder>
{
    static constexpr bool sendsChangedFieldsOnly = true;

    static constexpr auto fields = [] {
        using namespace field_codecs;
        using namespace field_table;
        return std::tuple(field<Identity>(&QVFolder::uuid, "uuid", u"uuid"),
                          field<Text>(&QVFolder::title, "title", u"title"),
                          field<Text>(&QVFolder::memo, "memo", u"memo"),
                          field<Code>(&QVFolder::state, "state", u"state"),
                          field<Code>(&QVFolder::shareType, "type", u"type"),
                          field<Code>(&QVFolder::objectStatus, "status", u"status"),
                          rowField<Integer>(&QVFolder::internalId, "internal_id"),
                          field(&QVFolder::parentUuid, "parent", u"parent", Parent { "Folder" }),
                          field<Instant>(&QVFolder::creationDate, "creation_date", u"creation_date"),
                          field<Instant>(&QVFolder::changedDate, "changed_date", u"changed_date"),
                          field<Flag>(&QVFolder::isFavorite, "favorite", u"favorite"),
                          rowField<Flag>(&QVFolder::isSynced, "is_synced"),
                          rowField<ChangedFields>(&QVFolder::syncFields, "sync_fields"),
                          field<Integer>(&QVFolder::iconId, "icon_id", u"icon_id"));
    }();

    // A built-in folder shows its title in the current language.
    static void afterRowRead(QVFolder &folder)
    {
        folder.title = SystemObjectTitles::shown(folder.uuid, folder.title);
    }
};
