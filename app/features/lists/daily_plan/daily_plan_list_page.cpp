#include "features/lists/daily_plan/daily_plan_list_page.h"

#include "core/common/localization/localization.h"
#include "core/domain/util/date_time_ext.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/desktop/desktop_icons.h"
#include "core/presentation/widgets/list_section_header.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "features/lists/common/list_items_factory.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/list_placeholder.h"
#include "features/lists/common/list_row_actions.h"
#include "features/lists/common/list_row_menus.h"
#include "features/lists/common/method_links.h"
#include "features/lists/common/move_to_another_project.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"
#include "features/lists/daily_plan/daily_plan_calendar.h"
#include "features/lists/daily_plan/day_list_mixin.h"

#include <QtGui/QCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

DailyPlanListPage::DailyPlanListPage(DailyPlanBloc *bloc, QDateTime day, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_day(DateTimeExt::startOfDay(day))
{
    ListPage::Options options;
    options.appBloc = m_bloc->dependencies().currentAppBloc();
    options.sortingListType = QVSortingListType::dailyPlan;
    options.listId = DayListMixin::listIdOf(m_day);
    options.sectionHeaderBuilder = [](const ListSection &section, int) {
        return new ListSectionHeader(section.title);
    };
    options.itemBuilder = [this](const ListItemRef &, int index) { return buildRow(m_shown, index); };
    options.placeholderBuilder = [this] { return buildPlaceholder(); };
    options.isReorderable = true;
    options.canDrag = [](const QString &, QVObjectType) { return true; };
    options.onReload = [this] {
        if (m_bloc)
            m_bloc->add(DailyPlanRequestDataEvent { m_day, true });
    };
    m_page = new ListPage(std::move(options), this);
    // Screen readers call the day's list by its day, as the calendar's title does.
    m_page->listView()->scrollView()->setAccessibleName(
        DailyPlanCalendar::titleOf(m_day, *m_bloc->dependencies().deviceSettings));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    bloc->listen(this, [this](const DailyPlanState &) { render(); });
    render();
}

QString DailyPlanListPage::placeholderText() const
{
    return m_shown && m_shown->items.isEmpty() && m_placeholder ? m_placeholder->descriptionLabel()->text()
                                                                : QString();
}

int DailyPlanListPage::rowCount() const
{
    return m_shown ? int(m_shown->items.size()) : 0;
}

void DailyPlanListPage::render()
{
    if (!m_bloc)
        return;
    const std::shared_ptr<const ListInfo> data = m_bloc->state().dayData(m_day);
    if (!data || data == m_shown)
        return;
    m_shown = data;
    m_page->setContent(false, data->sections, data->items);
}

QWidget *DailyPlanListPage::buildPlaceholder()
{
    const QString description = DateTimeExt::isToday(m_day) ? QStringLiteral("dp_today_placeholder")
                                                            : QStringLiteral("dp_other_day_placeholder");
    m_placeholder = new ListPlaceholder(translate(QStringLiteral("daily_plan_title")), translate(description),
                                        MethodLinks::article(QStringLiteral("planning_your_day")),
                                        DesktopIcon::of(DesktopIcons::calendarMonth));
    return m_placeholder;
}

QWidget *DailyPlanListPage::buildRow(const std::shared_ptr<const ListInfo> &info, int index)
{
    const ListItemRef item = info->items.value(index);
    const QDateTime day = m_day;
    // The rows act on the day shown: completions and skips are of this day's occurrence.
    const ListRowHandlers handlers = m_bloc ? m_bloc->rowHandlers() : ListRowHandlers {};
    const auto bound = [item](const std::function<void(ListItemRef)> &handler) -> std::function<void()> {
        if (!handler)
            return {};
        return [handler, item] { handler(item); };
    };
    const auto statusChange = [&handlers, item](QVObjectStatus status) -> std::function<void()> {
        if (!handlers.changeStatus)
            return {};
        return [change = handlers.changeStatus, item, status] { change(item, status); };
    };
    ObjectRowOptions options;
    options.useSlidableActions = false;
    options.onDelete = bound(handlers.remove);

    if (auto task = std::dynamic_pointer_cast<const TaskItemInfo>(item)) {
        options.onTap = [this, day, uuid = task->uuid] { ListRowActions::showTaskCard(this, day, uuid); };
        options.onFavorite = bound(handlers.toggleFavorite);
        if (handlers.toggleCompletion)
            options.onComplete = [toggle = handlers.toggleCompletion, item, day] { toggle(item, day); };
        if (handlers.toggleRepetitionSkipped)
            options.onSkip = [skip = handlers.toggleRepetitionSkipped, task, day] {
                skip(task->uuid, task->isSkipped, day);
            };
        options.showDoubleClickHint = index == 0;
        options.appBloc = m_bloc->dependencies().currentAppBloc();
        ListRowMenus::TaskActions actions;
        actions.toggleCompletion = options.onComplete;
        if (task->isRecurring)
            actions.toggleRepetitionSkipped = options.onSkip;
        actions.edit = [this, task, day] {
            EditorRequest request;
            request.uuid = task->uuid;
            request.endDate = task->endDate;
            request.selectedDate = day;
            ListRowActions::editRow(this, *task, request);
        };
        actions.toggleFavorite = options.onFavorite;
        actions.moveToOtherProject = [this, task] {
            // The menu has closed over the row it was opened on: the picker drops down from there.
            QWidget *anchor = QApplication::widgetAt(QCursor::pos());
            const QString project =
                task->projectInfo ? task->projectInfo->uuid.value_or(QString()) : QString();
            moveToAnotherProject(anchor && isAncestorOf(anchor) ? anchor : this, task->uuid, project);
        };
        actions.convertToProject = ListRowActions::taskConversion(this, task);
        actions.toggleCancelled =
            statusChange(task->cancelled ? QVObjectStatus::defaultStatus : QVObjectStatus::cancelled);
        actions.archive = statusChange(QVObjectStatus::archived);
        actions.copy = ListRowActions::copyAction(this, *task, day);
        actions.remove = options.onDelete;
        options.onShowContextMenu = [task, actions] { return ListRowMenus::taskMenu(*task, actions); };
        return ListItemsFactory::task(task, std::move(options));
    }
    if (auto project = std::dynamic_pointer_cast<const ProjectItemInfo>(item)) {
        if (!project->completed)
            options.onFavorite = bound(handlers.toggleFavorite);
        if (handlers.toggleCompletion)
            options.onComplete = [toggle = handlers.toggleCompletion, item] { toggle(item, std::nullopt); };
        ListRowMenus::ProjectActions actions;
        actions.toggleCompletion = options.onComplete;
        actions.edit = [this, project] {
            EditorRequest request;
            request.objectType = QVObjectType::project;
            request.uuid = project->uuid;
            ListRowActions::editRow(this, *project, request);
        };
        actions.toggleFavorite = bound(handlers.toggleFavorite);
        actions.toggleCancelled =
            statusChange(project->cancelled ? QVObjectStatus::defaultStatus : QVObjectStatus::cancelled);
        actions.archive = statusChange(QVObjectStatus::archived);
        actions.copy = ListRowActions::copyAction(this, *project, day);
        actions.remove = options.onDelete;
        options.contextMenuEntries = ListRowMenus::projectMenu(*project, actions);
        return ListItemsFactory::project(project, std::move(options));
    }
    qWarning("Daily plan can display only tasks or projects");
    return new QWidget;
}
