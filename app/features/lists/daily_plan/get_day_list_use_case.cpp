/*
 * Builds a day's list: tasks and projects come from DayListMixin, are mapped to rows and are
 * joined into titled sections. get() reads everything, while getFirstScreen() limits the work to
 * the first rows. For that, read() first tries the open tasks alone through readHead(), and falls
 * back to a read of all parts if they do not fill the screen. The flag in FirstScreen tells
 * whether the list is whole or has to be followed by a full read.
 */
#include "features/lists/daily_plan/get_day_list_use_case.h"

#include "core/common/localization/localization.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/util/localization_helper.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/section_title_helper.h"

namespace {

// A section stores the index of its first row, so it has to be added before its rows are. With 3
// task rows and 2 project rows the sections start at 0 and 3. An empty section is left out
// together with its title.
void addSection(ListInfo &info, const QString &id, const QString &title, const QList<ListItemRef> &rows)
{
    if (rows.isEmpty())
        return;
    info.sections.append({ id, title, int(info.items.size()) });
    info.items.append(rows);
}

QString alsoAvailable(const QString &count)
{
    return translate(QStringLiteral("also_available_title")) + QStringLiteral(": ") + count;
}

} // namespace

// DayListMixin gets its own copy of `dependencies` before `rows` is moved into the second base, an
// order set by the base list of the class.
GetDayListUseCase::GetDayListUseCase(QDateTime dayDate, DailyPlanDependencies dependencies)
    : DayListMixin(std::move(dayDate), dependencies)
    , ListItemsHelperMixin(std::move(dependencies.rows))
{ }

QCoro::Task<std::shared_ptr<const ListInfo>> GetDayListUseCase::get()
{
    co_return (co_await read(std::nullopt)).info;
}

QCoro::Task<GetDayListUseCase::FirstScreen> GetDayListUseCase::getFirstScreen()
{
    return read(kFirstScreenRows);
}

// Gives nullopt when getOpenHead() does, that is, when the open tasks do not fill `rows` and the
// other parts are needed too.
QCoro::Task<std::optional<GetDayListUseCase::FirstScreen>> GetDayListUseCase::readHead(qsizetype rows)
{
    const std::shared_ptr<AppSettings> settings = appSettings();
    const bool showProjectNames = co_await settings->value(AppSettingKeys::showProjectNames);
    std::optional<OpenHead> head = co_await getOpenHead(rows);
    if (!head)
        co_return std::nullopt;
    QList<QList<ListItemRef>> made = co_await mapToTaskListItemLists(
        { std::move(head->tasks) },
        { .dayDate = dayDate, .includeContextsInfo = true, .includeParentInfo = showProjectNames });
    auto info = std::make_shared<ListInfo>();
    // The title counts all open tasks, not the rows made: with 50 open tasks and 20 rows it says
    // 50, so it need not change when the rest arrives.
    info->sections.append({ QStringLiteral("tasks"), LocalizationHelper::tasks(head->openCount), 0 });
    info->items = std::move(made[0]);
    co_return FirstScreen { std::move(info), false };
}

QCoro::Task<GetDayListUseCase::FirstScreen> GetDayListUseCase::read(std::optional<qsizetype> wholeRows)
{
    if (wholeRows) {
        // A full head ends the read here, before projects, events or done tasks are touched.
        if (std::optional<FirstScreen> head = co_await readHead(*wholeRows))
            co_return std::move(*head);
    }
    const std::shared_ptr<AppSettings> settings = appSettings();
    const bool showProjects = co_await settings->value(AppSettingKeys::showProjectInDailyPlan);
    const bool showAlsoAvailable = co_await settings->value(AppSettingKeys::showAlsoAvailableInDailyPlan);
    const bool showProjectNames = co_await settings->value(AppSettingKeys::showProjectNames);

    auto [tasks, events, whole] = co_await getDayTasks(true, true, wholeRows, showAlsoAvailable);
    // Rows show the checklist state of this day; the three lists' extra data is read once.
    TaskListItemsOptions options { .dayDate = dayDate,
                                   .includeContextsInfo = true,
                                   .includeParentInfo = showProjectNames };
    // Tasks past the first `wholeRows` were read as keys in this case, so the extra data is
    // limited to the same number of rows.
    if (!whole)
        options.extrasOfFirst = wholeRows;
    // The lambda takes over the events, which are not needed after this. A task without an event
    // on this day is not skipped.
    const SkipGetter skipped = [dayEvents = std::move(events)](const QVTask &task) {
        const auto event = dayEvents.constFind(task.uuid);
        return event != dayEvents.constEnd() && event->type == QVEventType::skipped;
    };
    // Rows nobody sees are not built.
    QList<QList<ListItemRef>> taskRows = co_await mapToTaskListItemLists(
        { std::move(tasks.active), showAlsoAvailable ? std::move(tasks.alsoAvailable) : QList<QVTask>(),
          std::move(tasks.completed) },
        options, { nullptr, nullptr, skipped });
    // The rows come back in the order the lists were passed in: active, also available, completed.
    // The skip getter goes with the last one, as skipped occurrences are kept among the completed.
    const QList<ListItemRef> activeTasks = std::move(taskRows[0]);
    const QList<ListItemRef> availableTasks = std::move(taskRows[1]);
    QList<ListItemRef> completed = std::move(taskRows[2]);

    QList<ListItemRef> activeProjects;
    QList<ListItemRef> availableProjects;
    if (showProjects) {
        // The three lists' rows in one build, then back into their lists.
        const ObjectsResult<QVProject> projects = co_await getDayProjects();
        // Also-available projects are left out before the build when they are hidden, so the last
        // branch of the loop below is reached by done projects alone.
        QList<QVProject> shown = projects.active;
        if (showAlsoAvailable)
            shown.append(projects.alsoAvailable);
        shown.append(projects.completed);
        QSet<QString> active;
        for (const QVProject &project : projects.active)
            active.insert(project.uuid);
        QSet<QString> available;
        for (const QVProject &project : projects.alsoAvailable)
            available.insert(project.uuid);
        // Rows are sorted back by uuid and keep their order within each list. Done projects land
        // after the done tasks already in `completed`, an order that orderDoneRows() in
        // day_list_patch.cpp relies on.
        for (ListItemRef &row : co_await mapToProjectListItems(std::move(shown))) {
            if (active.contains(row->uuid))
                activeProjects.append(std::move(row));
            else if (available.contains(row->uuid))
                availableProjects.append(std::move(row));
            else
                completed.append(std::move(row));
        }
    }

    // The order of these calls is the order of the sections on screen, and DayListPatch::patch()
    // lists the same ids in the same order.
    auto info = std::make_shared<ListInfo>();
    addSection(*info, QStringLiteral("tasks"), LocalizationHelper::tasks(activeTasks.size()), activeTasks);
    addSection(*info, QStringLiteral("projects"), LocalizationHelper::projects(activeProjects.size()),
               activeProjects);
    if (showAlsoAvailable) {
        addSection(*info, QStringLiteral("also_available_tasks"),
                   alsoAvailable(LocalizationHelper::tasks(availableTasks.size())), availableTasks);
        addSection(*info, QStringLiteral("also_available_projects"),
                   alsoAvailable(LocalizationHelper::projects(availableProjects.size())), availableProjects);
    }
    // Done tasks and done projects share one section, so its title is made from the rows
    // themselves instead of a single count.
    addSection(*info, QStringLiteral("completed"),
               SectionTitleHelper::generateCompletedSectionTitle(completed), completed);
    co_return FirstScreen { std::move(info), whole };
}
