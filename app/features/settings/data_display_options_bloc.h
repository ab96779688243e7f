/*
 * Describes the display options as one state value, the events that load or change them, and the
 * bloc that connects both to the application settings. The state starts with defaults, which stay
 * visible until a request event has read the stored values. Change events carry the new value
 * itself, so sending the same one twice ends in the same state.
 */
#pragma once

#include "core/domain/settings/first_day_of_week.h"
#include "core/presentation/bloc/bloc.h"

#include <functional>
#include <memory>
#include <variant>

class AppSettings;

// A screen can read these defaults before anything is loaded: the switches are on and the week
// starts on Monday.
struct DataDisplayOptionsState
{
    bool showCompletedProjects = true;
    bool showCompletedTasks = true;
    bool showProjectInDailyPlan = true;
    bool showProjectNames = true;
    bool showTaskStartTimes = true;
    bool showTaskEndTimes = true;
    bool showAlsoAvailableInDailyPlan = true;
    FirstDayOfWeek firstDayOfWeek = FirstDayOfWeek::monday;

    // Compares field by field, so a new field has to be added here as well, or two states that
    // differ only in it count as equal. The day is converted to its Value first and compared as
    // that.
    bool operator==(const DataDisplayOptionsState &other) const
    {
        return showCompletedProjects == other.showCompletedProjects &&
            showCompletedTasks == other.showCompletedTasks &&
            showProjectInDailyPlan == other.showProjectInDailyPlan &&
            showProjectNames == other.showProjectNames && showTaskStartTimes == other.showTaskStartTimes &&
            showTaskEndTimes == other.showTaskEndTimes &&
            showAlsoAvailableInDailyPlan == other.showAlsoAvailableInDailyPlan &&
            FirstDayOfWeek::Value(firstDayOfWeek) == FirstDayOfWeek::Value(other.firstDayOfWeek);
    }
};

// Carries no data; asks for a fresh read of the stored options.
struct DDORequestDataEvent
{ };
// Despite the name, nothing is flipped: the field is the wanted value, so false hides completed
// projects whatever the state was before. The other switch events work the same way.
struct DDOToggleShowCompletedProjectsEvent
{
    bool showCompletedProjects;
};
struct DDOToggleShowCompletedTasksEvent
{
    bool showCompletedTasks;
};
struct DDOToggleShowProjectInDailyPlanEvent
{
    bool showProjectInDailyPlan;
};
struct DDOToggleShowProjectNamesEvent
{
    bool showProjectNames;
};
struct DDOToggleShowTaskStartTimesEvent
{
    bool showTaskStartTimes;
};
struct DDOToggleShowTaskEndTimesEvent
{
    bool showTaskEndTimes;
};
struct DDOToggleShowAlsoAvailableInDailyPlanEvent
{
    bool showAlsoAvailableInDailyPlan;
};
struct DDOChangeFirstDayOfWeekEvent
{
    FirstDayOfWeek dayOfWeek;
};
using DataDisplayOptionsEvent =
    std::variant<DDORequestDataEvent, DDOToggleShowCompletedProjectsEvent, DDOToggleShowCompletedTasksEvent,
                 DDOToggleShowProjectInDailyPlanEvent, DDOToggleShowProjectNamesEvent,
                 DDOToggleShowTaskStartTimesEvent, DDOToggleShowTaskEndTimesEvent,
                 DDOToggleShowAlsoAvailableInDailyPlanEvent, DDOChangeFirstDayOfWeekEvent>;

// What the list screens show: seven switches and the first day of the week.
class DataDisplayOptionsBloc : public Bloc<DataDisplayOptionsEvent, DataDisplayOptionsState>
{
public:
    // `updateIconBadge` recounts the application icon's badge, which counts the day's projects
    // only while they are in the daily plan.
    DataDisplayOptionsBloc(std::shared_ptr<AppSettings> settings,
                           std::function<QCoro::Task<>()> updateIconBadge, QObject *parent = nullptr);

protected:
    // Finishes when the chosen handler has finished, including its settings access.
    QCoro::Task<> onEvent(DataDisplayOptionsEvent event) override;

private:
    QCoro::Task<> handle(DDORequestDataEvent event);
    QCoro::Task<> handle(DDOToggleShowCompletedProjectsEvent event);
    QCoro::Task<> handle(DDOToggleShowCompletedTasksEvent event);
    QCoro::Task<> handle(DDOToggleShowProjectInDailyPlanEvent event);
    QCoro::Task<> handle(DDOToggleShowProjectNamesEvent event);
    QCoro::Task<> handle(DDOToggleShowTaskStartTimesEvent event);
    QCoro::Task<> handle(DDOToggleShowTaskEndTimesEvent event);
    QCoro::Task<> handle(DDOToggleShowAlsoAvailableInDailyPlanEvent event);
    QCoro::Task<> handle(DDOChangeFirstDayOfWeekEvent event);

    std::shared_ptr<AppSettings> m_settings;
    // May be empty; it is then skipped. Awaited when the daily plan switch for projects changes.
    std::function<QCoro::Task<>()> m_updateIconBadge;
};
