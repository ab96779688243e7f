/*
 * Fills in the parts of a task row that depend on the clock and the list's settings: the dates
 * with their status, the context chips and the repetition strip. The row must already carry its
 * recurring, completed and skipped flags, because complete uses them to choose between a
 * completion label and the planned dates. The two helpers work from their arguments alone and do
 * not touch the row.
 */
#include "features/lists/common/task_row_completion.h"

#include "core/common/localization/localization.h"
#include "features/lists/common/system_contexts.h"

const QString &TaskRowCompletion::breadcrumbSeparator()
{
    static const QString separator = QStringLiteral(" \u203A ");
    return separator;
}

void TaskRowCompletion::complete(TaskItemInfo &row, const QVTask &task, const TaskRowsContext &context,
                                 const std::optional<QList<QVEvent>> &events)
{
    const bool inactive = task.objectStatus != QVObjectStatus::defaultStatus;
    // The device settings are needed for every row, so the context must carry them.
    const ListDatesFormatter dates(*context.deviceSettings);
    // A finished or skipped occurrence shows only the day on which that happened, without start,
    // end or a status of its own. If the completion date is missing, the planned dates are shown
    // instead.
    if (row.isRecurring && (row.completed || row.isSkipped) && task.completionDate &&
        context.showCompletionForRecurring) {
        DatesInfo info;
        info.datesTitle = translate(
            row.isSkipped ? QStringLiteral("skip_date_format") : QStringLiteral("completion_date_format"),
            { { QStringLiteral("date"), dates.formatDate(*task.completionDate, false) } });
        row.datesInfo = info;
    } else {
        row.datesInfo = datesInfo(task.startDate, task.endDate, context.showTaskEndTime,
                                  context.showTaskStartTime, inactive, context.clock, dates);
    }
    if (context.includeContextsInfo)
        row.contextInfoList = contextChips(task.contextUuids, context.contextBreadcrumbs);
    // Events passed in win over the context's map, even when their list is empty. A task absent
    // from the map gets an empty list, and so does a context without a map.
    if (row.isRecurring && task.startDate && task.endDate && context.strip)
        row.repetitionInfo = context.strip(task,
                                           events                     ? *events
                                               : context.eventsByTask ? context.eventsByTask->value(task.uuid)
                                                                      : QList<QVEvent>());
}

std::optional<DatesInfo> TaskRowCompletion::datesInfo(const std::optional<QDateTime> &start,
                                                      const std::optional<QDateTime> &end,
                                                      bool includeEndTime, bool includeStartTime,
                                                      bool inactive, const ListClock &clock,
                                                      const ListDatesFormatter &dates)
{
    // The result is empty rather than a blank DatesInfo, because TaskListItem tests for its
    // presence to decide on the dates row.
    if (!start && !end)
        return std::nullopt;
    DatesInfo info;
    info.datesTitle = dates.formatTimeRange(start, end, includeStartTime, includeEndTime, clock);
    if (start && includeStartTime)
        info.startDateTitle =
            dates.formatDate(*start, true, clock) + QLatin1Char(' ') + dates.formatTime(*start);
    if (end && includeEndTime)
        info.endDateTitle = dates.formatDate(*end, true, clock) + QLatin1Char(' ') + dates.formatTime(*end);
    // The order matters: an end that is today but already counts as past is overdue, not today. A
    // task with only a start, or an inactive one, gets neither status.
    if (inactive || !end)
        info.status = DatesStatus::other;
    else if (clock.isPast(*end))
        info.status = DatesStatus::overdue;
    else if (end->date() == clock.today)
        info.status = DatesStatus::today;
    else
        info.status = DatesStatus::other;
    info.startDate = start;
    info.endDate = end;
    return info;
}

QList<LinkedObjectInfo> TaskRowCompletion::contextChips(const QStringList &uuids,
                                                        const QHash<QString, QStringList> &breadcrumbs)
{
    QList<LinkedObjectInfo> chips;
    for (const QString &uuid : uuids) {
        // A uuid without a known breadcrumb yields an empty list here and so gets no chip.
        const QStringList breadcrumb = breadcrumbs.value(uuid);
        if (breadcrumb.isEmpty())
            continue;
        LinkedObjectInfo chip;
        chip.objectType = QVObjectType::context;
        chip.uuid = uuid;
        // A breadcrumb of Home and Garden becomes "Home › Garden", while a colour or priority
        // shows just its last part.
        chip.title = SystemContexts::isColorContext(uuid) || SystemContexts::isPriorityContext(uuid)
            ? breadcrumb.last()
            : breadcrumb.join(breadcrumbSeparator());
        chips.append(std::move(chip));
    }
    return chips;
}
