/*
 * Brings a held day list up to date after some one-off tasks changed, without reading the whole
 * day again. patch() checks the held rows, reads the changed tasks by uuid, keeps those isOnDay()
 * selects, splits them into the day's parts, maps them to rows and hands these to ListRowPatch
 * with one rule per section. A nullopt result means that the day has to be read whole. The held
 * list is not modified: the result is a new ListInfo.
 */
#include "features/lists/daily_plan/day_list_patch.h"

#include "core/common/clock.h"
#include "core/common/localization/localization.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/localization_helper.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/lazy_task_item_info.h"
#include "features/lists/common/list_row_patch.h"
#include "features/lists/common/section_title_helper.h"

namespace {

// Has to give the same text as alsoAvailable() in get_day_list_use_case.cpp, so that a patched
// section and a fully read one carry the same title.
QString alsoAvailableTitle(const QString &count)
{
    return translate(QStringLiteral("also_available_title")) + QStringLiteral(": ") + count;
}

// The order rule of the two project sections. patch() makes no fresh project rows, so nothing has
// to be placed there, and the answer is the one orderDoneRows() gives when it cannot order.
bool placesNoRows(QList<ListItemRef> &)
{
    return false;
}

// Done tasks in the order of the lists' rule, then the done projects as they were.
bool orderDoneRows(QList<ListItemRef> &rows)
{
    // The completed section mixes both kinds of rows, and the task order rule is for tasks, so the
    // rows are parted first and joined again below. The refs are moved out of `rows`, so after a
    // false result its contents are not to be used.
    QList<ListItemRef> tasks;
    QList<ListItemRef> others;
    for (ListItemRef &row : rows)
        (dynamic_cast<const TaskItemInfo *>(row.get()) ? tasks : others).append(std::move(row));
    // Done tasks are ordered without the day's stored order, hence nullopt here, where the open
    // sections pass `order`.
    if (!ListRowPatch::orderTasks(tasks, std::nullopt))
        return false;
    rows = std::move(tasks);
    rows.append(std::move(others));
    return true;
}

} // namespace

// DayListMixin is the first base, so it takes its copy of `dependencies` before `rows` is moved
// out for the second one. Swapping the bases in the class would break this.
DayListPatch::DayListPatch(QDateTime dayDate, DailyPlanDependencies dependencies)
    : DayListMixin(std::move(dayDate), dependencies)
    , ListItemsHelperMixin(std::move(dependencies.rows))
{ }

// Decides in whole seconds since the epoch, so fractions of a second do not matter at the edges of
// the day. The rules for today differ from those for other days: an open task due on 8 May is on
// the list of 10 May while that is today, but not on the list of 12 May.
bool DayListPatch::isOnDay(const QVTask &task, bool alsoAvailable, bool completed) const
{
    if (task.repetition)
        return false;
    const qint64 dayStart = DateTimeExt::secondsSinceEpochUtc(DateTimeExt::startOfDay(dayDate));
    const qint64 dayEnd = DateTimeExt::secondsSinceEpochUtc(DateTimeExt::endOfDayDt(dayDate));
    const auto seconds = [](const std::optional<QDateTime> &date) -> std::optional<qint64> {
        if (!date)
            return std::nullopt;
        return DateTimeExt::secondsSinceEpochUtc(*date);
    };
    const std::optional<qint64> end = seconds(task.endDate);
    const std::optional<qint64> start = seconds(task.startDate);
    const bool active = task.state == QVObjectState::active;
    const bool defaultStatus = task.objectStatus == QVObjectStatus::defaultStatus;
    // A done task belongs to the day it was completed on, whatever its due date. Without a
    // completion date it falls through to the `active` check and is left out.
    if (completed && task.state == QVObjectState::completed && defaultStatus) {
        const std::optional<qint64> done = seconds(task.completionDate);
        if (done && *done >= dayStart && *done <= dayEnd)
            return true;
    }
    if (!active)
        return false;
    if (DateTimeExt::isToday(dayDate)) {
        if (defaultStatus && end && *end < dayStart)
            return true;
        // Unlike the overdue rule above, this one lets cancelled tasks through and excludes just
        // archived ones. A task due exactly at `dayEnd` is left to the also-available rule below.
        if (task.objectStatus != QVObjectStatus::archived && end && *end >= dayStart && *end < dayEnd)
            return true;
        if (!alsoAvailable || !defaultStatus)
            return false;
        // Without a due date, the task needs a start before the end of the day; a task with
        // neither date is on no day.
        if (!end)
            return start && *start < dayEnd;
        return *end >= dayEnd && (!start || *start < dayEnd);
    }
    if (defaultStatus && end && *end >= dayStart && *end <= dayEnd)
        return true;
    // Past days have no also-available part. Seen on 10 May, the list of 12 May takes a task that
    // starts on 11 May and is due on 20 May.
    if (!alsoAvailable || dayDate < DateTimeExt::startOfDay(Clock::now()))
        return false;
    if (!end)
        return start && *start < dayEnd;
    return *end > dayEnd && (!start || *start <= dayEnd);
}

// Both parameters are taken by value, so the coroutine keeps the held list and the uuids alive
// across its suspensions.
QCoro::Task<std::optional<std::shared_ptr<const ListInfo>>>
DayListPatch::patch(std::shared_ptr<const ListInfo> held, QSet<QString> uuids)
{
    const std::shared_ptr<AppSettings> settings = appSettings();
    const bool showProjects = co_await settings->value(AppSettingKeys::showProjectInDailyPlan);
    const bool showAlsoAvailable = co_await settings->value(AppSettingKeys::showAlsoAvailableInDailyPlan);
    const bool showProjectNames = co_await settings->value(AppSettingKeys::showProjectNames);

    // The projects the changed tasks were in: a project row of the day counts their tasks.
    QSet<QString> parents;
    QSet<QString> shownProjects;
    for (const ListItemRef &row : held->items) {
        if (dynamic_cast<const ProjectItemInfo *>(row.get())) {
            shownProjects.insert(row->uuid);
            continue;
        }
        if (!uuids.contains(row->uuid))
            continue;
        // The held row is the source of the task's former parent, since the read below returns the
        // present one. A row that is not a LazyTaskItemInfo cannot give it.
        const auto *task = dynamic_cast<const LazyTaskItemInfo *>(row.get());
        if (!task || task->isRecurring || task->isSkipped || task->task().repetition)
            co_return std::nullopt;
        if (task->task().parentUuid)
            parents.insert(*task->task().parentUuid);
    }

    // Tasks in other states do not come back from this read. Their uuids still reach apply(), with
    // no fresh row for them.
    QList<QVTask> read = co_await dependencies().tasks->getTasksByUuids(
        QStringList(uuids.cbegin(), uuids.cend()), { QVObjectState::active, QVObjectState::completed });
    QList<QVTask> onDay;
    for (QVTask &task : read) {
        // The task may have become recurring since the held list was made, so the check on the
        // held rows is not enough.
        if (task.repetition)
            co_return std::nullopt;
        // Collected before isOnDay(), because a task that left the day can still change its
        // project's count. A task moved from project A to project B puts both into `parents`, and
        // a shown row of either one ends the patch.
        if (task.parentUuid)
            parents.insert(*task.parentUuid);
        if (isOnDay(task, true, true))
            onDay.append(std::move(task));
    }
    if (showProjects && parents.intersects(shownProjects))
        co_return std::nullopt;

    std::optional<QVSorting> order =
        co_await dependencies().sortings->getSorting(listIdOf(dayDate), QVSortingListType::dailyPlan);
    // A deleted order counts as no stored order.
    if (order && order->state == QVObjectState::deleted)
        order.reset();
    ObjectsResult<QVTask> parts = splitObjects(std::move(onDay));
    // A hidden also-available part is passed as an empty list rather than left out, so that the
    // three results keep their positions for `ids` below.
    QList<QList<ListItemRef>> rows = co_await mapToTaskListItemLists(
        { std::move(parts.active), showAlsoAvailable ? std::move(parts.alsoAvailable) : QList<QVTask>(),
          std::move(parts.completed) },
        { .dayDate = dayDate, .includeContextsInfo = true, .includeParentInfo = showProjectNames });

    const auto orderOpen = [order](QList<ListItemRef> &r) { return ListRowPatch::orderTasks(r, order); };
    // The section ids and their order match those GetDayListUseCase::read() builds. A section
    // added or renamed there has to be changed here too.
    const ListRowPatch patch({
        ListRowPatch::tasksSection(order),
        { QStringLiteral("projects"),
          [](const QList<ListItemRef> &r) { return LocalizationHelper::projects(r.size()); }, &placesNoRows },
        { QStringLiteral("also_available_tasks"),
          [](const QList<ListItemRef> &r) { return alsoAvailableTitle(LocalizationHelper::tasks(r.size())); },
          orderOpen, ListRowPatch::movesAfterRemoval(order) },
        { QStringLiteral("also_available_projects"),
          [](const QList<ListItemRef> &r) {
              return alsoAvailableTitle(LocalizationHelper::projects(r.size()));
          },
          &placesNoRows },
        { QStringLiteral("completed"), &SectionTitleHelper::generateCompletedSectionTitle, &orderDoneRows },
    });
    QHash<QString, QList<ListItemRef>> fresh;
    // Index i names the section of `rows[i]`, so this order must follow the lists passed to
    // mapToTaskListItemLists().
    const QStringList ids = { QStringLiteral("tasks"), QStringLiteral("also_available_tasks"),
                              QStringLiteral("completed") };
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (!rows[i].isEmpty())
            fresh.insert(ids[i], std::move(rows[i]));
    }
    std::optional<ListInfo> next = patch.apply(*held, uuids, fresh);
    if (!next)
        co_return std::nullopt;
    co_return std::make_shared<const ListInfo>(std::move(*next));
}
