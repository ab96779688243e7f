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
            field<Code>(&QVProject::shareType, "type", u"type"),
            field<Contexts>(&QVProject::contextUuids, "contexts", u"contexts"),
            field<Code>(&QVProject::objectStatus, "status", u"status")),
        noteBody<QVProject>("Folder"),
        std::tuple(
            field<Integer>(&QVProject::iconId, "icon_id", u"icon_id"),
            field<WallClock>(&QVProject::startDate, "start_date", u"start_date"),
            field<WallClock>(&QVProject::endDate, "end_date", u"end_date"),
            field<WallClock>(&QVProject::completionDate, "completion_date", u"completion_date")));
    // clang-format on

    // A completed project without a stored completion date takes its change date; a built-in
    // project shows its title in the current language.
    static void afterRowRead(QVProject &project)
    {
        if (project.state == QVObjectState::completed && !project.completionDate)
            project.completionDate = project.changedDate;
        project.title = SystemObjectTitles::shown(project.uuid, project.title);
    }
};
