/*
 * Describes how a project maps to its row and wire record: the shared head and body with its own
 * type, contexts and status between them, and the icon and dates at the end. Its parent table is
 * "Folder".
 */
#pragma once

#include "core/data/mapper/field_table_base.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/util/system_object_titles.h"

// "Project"
template<> struct FieldTable<QVProject> : FieldTableBase
{
    static constexpr bool sendsChangedFieldsOnly = true;

    // clang-format off
    static constexpr auto fields = std::tuple_cat(
        noteHead<QVProject>(),
        std::tuple(
            field<Code>(&QVProject::shareType, "type", field_names::type),
            field<Contexts>(&QVProject::contextUuids, "contexts", field_names::contexts),
            field<Code>(&QVProject::objectStatus, "status", field_names::status)),
        noteBody<QVProject>("Folder"),
        std::tuple(
            field<Integer>(&QVProject::iconId, "icon_id", field_names::iconId),
            field<WallClock>(&QVProject::startDate, "start_date", field_names::startDate),
            field<WallClock>(&QVProject::endDate, "end_date", field_names::endDate),
            field<WallClock>(&QVProject::completionDate, "completion_date", field_names::completionDate)));
    // clang-format on

    // A completed project without a stored completion date takes its change date; a built-in
    // project shows its title in the current language.
    static void afterRowRead(QVProject &project)
    {
        // changedDate must already be read here. Only the object is filled in, and a completion
        // date that was stored is kept.
        if (project.state == QVObjectState::completed && !project.completionDate)
            project.completionDate = project.changedDate;
        // The title is looked up by uuid, so that must be read too.
        project.title = SystemObjectTitles::shown(project.uuid, project.title);
    }
};
