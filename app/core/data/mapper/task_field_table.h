/*
 * Maps a QVTask to and from its "Task" row and its wire form through one list of fields. Most
 * entries tie a member to its column and wire names, while "repetition_end_date" is calculated
 * from the task. The two hooks at the end expect the fields to be filled already.
 */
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
        // A task that does not repeat stores NULL.
        if (!task.repetition)
            return {};
        // A rule for which wallClockSeconds gives no value is stored as NULL too, so NULL in this
        // column does not prove that the task has no repetition.
        return row_values::orNull(row_codes::wallClockSeconds(task.repetitionEndDate()));
    }

    // clang-format off
    static constexpr auto fields = std::tuple_cat(
        noteHead<QVTask>(),
        std::tuple(
            field<Code>(&QVTask::shareType, "type", field_names::type),
            field<Contexts>(&QVTask::contextUuids, "contexts", field_names::contexts),
            field<Code>(&QVTask::objectStatus, "status", field_names::status),
            field<Rule>(&QVTask::repetition, "repetition", field_names::repetition)),
        noteBody<QVTask>("Project"),
        std::tuple(
            field<Integer>(&QVTask::imageId, "image_id", field_names::imageId),
            field<WallClock>(&QVTask::startDate, "start_date", field_names::startDate),
            field<WallClock>(&QVTask::endDate, "end_date", field_names::endDate),
            field<WallClock>(&QVTask::completionDate, "completion_date", field_names::completionDate),
            computedColumn<QVTask>("repetition_end_date", &repetitionEndDate)));
    // clang-format on

    // A completed task without a stored completion date takes its change date.
    static void afterRowRead(QVTask &task)
    {
        // This applies to rows only: afterWireRead by itself leaves a missing completion date
        // absent.
        if (task.state == QVObjectState::completed && !task.completionDate)
            task.completionDate = task.changedDate;
        afterWireRead(task);
    }
    static void afterWireRead(QVTask &task)
    {
        // Keeps the dates as they were read, so the originals equal startDate and endDate until
        // the task is changed. Run before the fields are filled, this would copy the old values.
        task.originalStartDate = task.startDate;
        task.originalEndDate = task.endDate;
    }
};
