/*
 * Makes changed and pasted copies of a task and finds where its recurrence ends.
 */
#include "core/domain/model/qv_task.h"

#include "core/domain/model/paste_rules.h"
#include "core/domain/util/repetition_helper.h"

QVTask QVTask::copyWith(const Changes &changes) const
{
    // Unlike the project and folder versions, this keeps `objectStatus`, and `syncFields` and the
    // row id stay too.
    QVTask copy = *this;
    applyNullable(copy.startDate, changes.startDate);
    applyNullable(copy.endDate, changes.endDate);
    applyNullable(copy.completionDate, changes.completionDate);
    copy.state = changes.state.value_or(state);
    return copy;
}

QVTask QVTask::copyTo(const QString &newParentUuid, const std::optional<QDateTime> &newEndDay,
                      bool resetStatus) const
{
    QVTask copy = copyWith();
    PasteRules::makePastedIdentity(copy, newParentUuid);
    copy.endDate = PasteRules::movedEndDate(endDate, newEndDay);
    copy.objectStatus = PasteRules::pastedStatus(objectStatus, resetStatus);
    return copy;
}

std::optional<QDateTime> QVTask::repetitionEndDate() const
{
    // A task without a rule returns before the helper is called, so its missing dates cannot raise
    // the exception.
    if (!repetition)
        return std::nullopt;
    return RepetitionHelper().getRepetitionDeadlineDateByTask(*this);
}
