#pragma once

#include "core/data/mapper/field_table_base.h"
#include "core/domain/model/qv_task.h"

// "Task"
template<> struct FieldTable<QVTask> : FieldTableBase
{
    static constexpr bool sendsChangedFieldsOnly = true;

    // The day of the rule's last occurrence, kept for the reads of a period.
    static QVariant repetitionEndDate(const QVTask &task)
    {
        if (!task.repetition)
            return {};
        return row_values::orNull(row_codes::wallClockSeconds(task.repetitionEndDate()));
    }

    // clang-format off
    static constexpr auto fields = std::tuple_cat(
        noteHead<QVTask>(),
        std::tuple(
            field<Code>(&QVTask::shareType, "type", u"type"),
            field<Contexts>(&QVTask::contextUuids, "contexts", u"contexts"),
            field<Code>(&QVTask::objectStatus, "status", u"status"),
            field<Rule>(&QVTask::repetition, "repetition", u"repetition")),
        noteBody<QVTask>("Project"),
        std::tuple(
            field<Integer>(&QVTask::imageId, "image_id", u"image_id"),
            field<WallClock>(&QVTask::startDate, "start_date", u"start_date"),
            field<WallClock>(&QVTask::endDate, "end_date", u"end_date"),
            field<WallClock>(&QVTask::completionDate, "completion_date", u"completion_date"),
            computedColumn<QVTask>("repetition_end_date", &repetitionEndDate)));
    // clang-format on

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
