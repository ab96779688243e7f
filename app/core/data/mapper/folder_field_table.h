/*
 * Describes how a folder maps to its row and wire record: the shared head, two codes of its own,
 * the shared body with "Folder" as the parent table, then the icon.
 */
#pragma once

#include "core/data/mapper/field_table_base.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/util/system_object_titles.h"

// "Folder"
template<> struct FieldTable<QVFolder> : FieldTableBase
{
    static constexpr bool sendsChangedFieldsOnly = true;

    // clang-format off
    static constexpr auto fields = std::tuple_cat(
        noteHead<QVFolder>(),
        std::tuple(
            field<Code>(&QVFolder::shareType, "type", field_names::type),
            field<Code>(&QVFolder::objectStatus, "status", field_names::status)),
        noteBody<QVFolder>("Folder"),
        std::tuple(
            field<Integer>(&QVFolder::iconId, "icon_id", field_names::iconId)));
    // clang-format on
    // A built-in folder shows its title in the current language.
    static void afterRowRead(QVFolder &folder)
    {
        // Only the object in memory changes; the lookup needs the uuid, so that must have been
        // read by now.
        folder.title = SystemObjectTitles::shown(folder.uuid, folder.title);
    }
};
