#pragma once

#include "core/data/mapper/field_codecs.h"
#include "core/data/mapper/field_table.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/util/system_object_titles.h"

// "Context"
template<> struct FieldTable<QVContext>
{
    static constexpr bool sendsChangedFieldsOnly = true;

    static constexpr auto fields = [] {
        using namespace field_codecs;
        using namespace field_table;
        return std::tuple(
            field<Identity>(&QVContext::uuid, "uuid", u"uuid"),
            field<Text>(&QVContext::title, "title", u"title"), field<Text>(&QVContext::memo, "memo", u"memo"),
            field<Code>(&QVContext::state, "state", u"state"), field<Code>(&QVContext::type, "type", u"type"),
            rowField<Integer>(&QVContext::internalId, "internal_id"),
            field(&QVContext::parentUuid, "parent", u"parent", Parent { "Context" }),
            field<Instant>(&QVContext::creationDate, "creation_date", u"creation_date"),
            field<Instant>(&QVContext::changedDate, "changed_date", u"changed_date"),
            field<Flag>(&QVContext::isFavorite, "favorite", u"favorite"),
            rowField<Flag>(&QVContext::isSynced, "is_synced"),
            rowField<ChangedFields>(&QVContext::syncFields, "sync_fields"),
            field<Integer>(&QVContext::iconId, "icon_id", u"icon_id"));
    }();

    // A built-in context shows its title in the current language.
    static void afterRowRead(QVContext &context)
    {
        context.title = SystemObjectTitles::shown(context.uuid, context.title);
    }
};
