/*
 * Maps a context to its columns and wire names by joining the shared note fields with its own type
 * and icon; the type stands between the note head and the note body.
 */
#pragma once

#include "core/data/mapper/field_table_base.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/util/system_object_titles.h"

// "Context"
template<> struct FieldTable<QVContext> : FieldTableBase
{
    static constexpr bool sendsChangedFieldsOnly = true;

    // clang-format off
    static constexpr auto fields = std::tuple_cat(
        noteHead<QVContext>(),
        std::tuple(
            field<Code>(&QVContext::type, "type", field_names::type)),
        noteBody<QVContext>("Context"),
        std::tuple(
            field<Integer>(&QVContext::iconId, "icon_id", field_names::iconId)));
    // clang-format on
    // A built-in context shows its title in the current language.
    static void afterRowRead(QVContext &context)
    {
        // Changes only the object in memory, and needs the uuid and the title to be filled
        // already.
        context.title = SystemObjectTitles::shown(context.uuid, context.title);
    }
};
