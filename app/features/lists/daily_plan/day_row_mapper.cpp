#include "features/lists/daily_plan/day_row_mapper.h"

#include "core/common/clock.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/date_time_formatter.h"

#include <algorithm>

namespace {

template<typename T> void sortObjects(QList<T> &objects, const std::optional<QVSorting> &sorting)
{
    QHash<QString, int> position;
    if (sorting && sorting->listItems) {
        for (int i = 0; i < sorting->listItems->size(); ++i)
            position.insert(sorting->listItems->at(i), i);
    }
    std::stable_sort(objects.begin(), objects.end(), [&position](const T &a, const T &b) {
        const int pa = position.value(a.uuid, INT_MAX);
        const int pb = position.value(b.uuid, INT_MAX);
        if (pa != pb)
            return pa < pb;
        if (a.endDate.has_value() != b.endDate.has_value())
            return a.endDate.has_value();
        if (a.endDate && *a.endDate != *b.endDate)
            return *a.endDate < *b.endDate;
        return a.title.localeAwareCompare(b.title) < 0;
    });
}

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
    row.completed = object.state == QVObjectState::completed;
    row.datesInfo = datesOf(object);
    row.startDate = object.startDate;
    row.endDate = object.endDate;
    row.completionDate = object.completionDate;
    row.cancelled = object.objectStatus == QVObjectStatus::cancelled;
    row.archived = object.objectStatus == QVObjectStatus::archived;
}

} // namespace

void DayRowMapper::sort(QList<QVTask> &tasks, const std::optional<QVSorting> &sorting)
{
    sortObjects(tasks, sorting);
}

void DayRowMapper::sort(QList<QVProject> &projects, const std::optional<QVSorting> &sorting)
{
    sortObjects(projects, sorting);
}

QList<ListItemRef> DayRowMapper::taskRows(const QList<QVTask> &tasks, const SkipGetter &isSkipped)
{
    QList<ListItemRef> rows;
    rows.reserve(tasks.size());
    for (const QVTask &task : tasks) {
        auto row = std::make_shared<TaskItemInfo>();
        fillCommon(*row, task);
        row->isRecurring = task.repetition.has_value();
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
