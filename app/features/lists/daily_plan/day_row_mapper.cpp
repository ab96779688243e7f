/*
 * Builds list rows straight from task and project objects, one row per object and in the order
 * given, without reading anything else. Both kinds share fillCommon() for their common fields and
 * datesOf() for the date label and its status; each method then adds what is special to its kind.
 */
#include "features/lists/daily_plan/day_row_mapper.h"

#include "core/common/clock.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/date_time_formatter.h"

namespace {

// The label depends on the due date: an object with just a start date gets no dates info. The time
// is added unless it is exactly 00:00:00 or 23:59:59, so a task due at 14:30 shows its time and
// one due at midnight shows the date alone.
std::optional<DatesInfo> datesOf(const QVDatesContainer &dates)
{
    if (!dates.endDate)
        return std::nullopt;
    const DateTimeFormatter formatter;
    const QDateTime &end = *dates.endDate;
    DatesInfo info;
    info.datesTitle = formatter.formatDate(end);
    if (end.time() != QTime(0, 0) && end.time() != QTime(23, 59, 59))
        info.datesTitle += QLatin1Char(' ') + formatter.formatTime(end);
    info.startDate = dates.startDate;
    info.endDate = end;
    const QDateTime now = Clock::now();
    // Overdue is tested first, so a task due today at 09:00 is overdue at 10:00, not "today".
    if (end < now)
        info.status = DatesStatus::overdue;
    else if (DateTimeExt::isSameDate(end, now))
        info.status = DatesStatus::today;
    return info;
}

template<typename Row, typename T> void fillCommon(Row &row, const T &object)
{
    row.uuid = object.uuid;
    row.title = object.title;
    row.memo = object.memo;
    row.hasMemo = object.memo && !object.memo->isEmpty();
    row.isFavorite = object.isFavorite;
    // Completion comes from `state`, while cancelled and archived come from `objectStatus`, so a
    // row can be both completed and archived.
    row.completed = object.state == QVObjectState::completed;
    row.datesInfo = datesOf(object);
    row.startDate = object.startDate;
    row.endDate = object.endDate;
    row.completionDate = object.completionDate;
    row.cancelled = object.objectStatus == QVObjectStatus::cancelled;
    row.archived = object.objectStatus == QVObjectStatus::archived;
}

} // namespace

QList<ListItemRef> DayRowMapper::taskRows(const QList<QVTask> &tasks, const SkipGetter &isSkipped)
{
    QList<ListItemRef> rows;
    rows.reserve(tasks.size());
    for (const QVTask &task : tasks) {
        auto row = std::make_shared<TaskItemInfo>();
        fillCommon(*row, task);
        row->isRecurring = task.repetition.has_value();
        // The getter is optional, and calling an empty std::function would throw, so it is tested
        // first.
        row->isSkipped = isSkipped && isSkipped(task);
        rows.append(std::move(row));
    }
    return rows;
}

QList<ListItemRef> DayRowMapper::projectRows(const QList<QVProject> &projects)
{
    QList<ListItemRef> rows;
    rows.reserve(projects.size());
    for (const QVProject &project : projects) {
        auto row = std::make_shared<ProjectItemInfo>();
        fillCommon(*row, project);
        row->iconId = int(project.iconId);
        // Project rows show their dates but carry no end date.
        row->endDate.reset();
        rows.append(std::move(row));
    }
    return rows;
}
