#pragma once

#include "core/data/mapper/field_codecs.h"
#include "core/data/mapper/field_table.h"
#include "core/domain/model/qv_task.h"

// "Task"
template<> struct FieldTable<QVTask>
{
    static constexpr bool sendsChangedFieldsOnly = true;

    // The day of the rule's last occurrence, kept for the reads of a period.
    static QVariant repetitionEndDate(const QVTask &task)
    {
        if (!task.repetition)
            return {};
        return row_values::orNull(row_codes::wallClockSeconds(task.repetitionEndDate()));
    }

    static constexpr auto fields = [] {
        using namespace field_codecs;
        using namespace field_table;
        return std::tuple(
            field<Identity>(&QVTask::uuid, "uuid", u"uuid"), field<Text>(&QVTask::title, "title", u"title"),
            field<Text>(&QVTask::memo, "memo", u"memo"), field<Code>(&QVTask::state, "state", u"state"),
            field<Code>(&QVTask::shareType, "type", u"type"),
            field<Contexts>(&QVTask::contextUuids, "contexts", u"contexts"),
            field<Code>(&QVTask::objectStatus, "status", u"status"),
            field<Rule>(&QVTask::repetition, "repetition", u"repetition"),
            rowField<Integer>(&QVTask::internalId, "internal_id"),
            field(&QVTask::parentUuid, "parent", u"parent", Parent { "Project" }),
            field<Instant>(&QVTask::creationDate, "creation_date", u"creation_date"),
            field<Instant>(&QVTask::changedDate, "changed_date", u"changed_date"),
            field<Flag>(&QVTask::isFavorite, "favorite", u"favorite"),
            rowField<Flag>(&QVTask::isSynced, "is_synced"),
            rowField<ChangedFields>(&QVTask::syncFields, "sync_fields"),
            field<Integer>(&QVTask::imageId, "image_id", u"image_id"),
            field<WallClock>(&QVTask::startDate, "start_date", u"start_date"),
            field<WallClock>(&QVTask::endDate, "end_date", u"end_date"),
            field<WallClock>(&QVTask::completionDate, "completion_date", u"completion_date"),
            computedColumn<QVTask>("repetition_end_date", &repetitionEndDate));
    }();

    // A completed task without a stored completion date takes its change date.
    static void afterRowRead(QVTask &task)
    {
        if (task.state == QVObjectState::completed && !task.completionDate)
            task.completionDate = task.changedDate;
        afterWireRead(task);
    }
    static void afterWireRead(QVTask &task)
    {
        task.originalStartDate = task.startDate;
        task.originalEndDate = task.endDate;
    }
};
