#pragma once

#include "core/data/mapper/field_codecs.h"
#include "core/data/mapper/field_table.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/util/system_object_titles.h"

// "Project"
template<> struct FieldTable<QVProject>
{
    static constexpr bool sendsChangedFieldsOnly = true;

    static constexpr auto fields = [] {
        using namespace field_codecs;
        using namespace field_table;
        return std::tuple(
            field<Identity>(&QVProject::uuid, "uuid", u"uuid"),
            field<Text>(&QVProject::title, "title", u"title"), field<Text>(&QVProject::memo, "memo", u"memo"),
            field<Code>(&QVProject::state, "state", u"state"),
            field<Code>(&QVProject::shareType, "type", u"type"),
            field<Contexts>(&QVProject::contextUuids, "contexts", u"contexts"),
            field<Code>(&QVProject::objectStatus, "status", u"status"),
            rowField<Integer>(&QVProject::internalId, "internal_id"),
            field(&QVProject::parentUuid, "parent", u"parent", Parent { "Folder" }),
            field<Instant>(&QVProject::creationDate, "creation_date", u"creation_date"),
            field<Instant>(&QVProject::changedDate, "changed_date", u"changed_date"),
            field<Flag>(&QVProject::isFavorite, "favorite", u"favorite"),
            rowField<Flag>(&QVProject::isSynced, "is_synced"),
            rowField<ChangedFields>(&QVProject::syncFields, "sync_fields"),
            field<Integer>(&QVProject::iconId, "icon_id", u"icon_id"),
            field<WallClock>(&QVProject::startDate, "start_date", u"start_date"),
            field<WallClock>(&QVProject::endDate, "end_date", u"end_date"),
            field<WallClock>(&QVProject::completionDate, "completion_date", u"completion_date"));
    }();

    // A completed project without a stored completion date takes its change date; a built-in
    // project shows its title in the current language.
    static void afterRowRead(QVProject &project)
    {
        if (project.state == QVObjectState::completed && !project.completionDate)
            project.completionDate = project.changedDate;
        project.title = SystemObjectTitles::shown(project.uuid, project.title);
    }
};
