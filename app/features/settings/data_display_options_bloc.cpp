/*
 * Loads and saves the display options and publishes the result as a new state. An incoming event
 * goes to the handle overload for its type. The request event reads the seven switches and the
 * first day of the week, then emits once. A change event writes its one setting, copies the
 * current state, replaces the matching field and emits the copy. The write is awaited first, so a
 * write that throws leaves the emitted state as it was.
 */
#include "features/settings/data_display_options_bloc.h"

#include "core/domain/settings/app_settings.h"

DataDisplayOptionsBloc::DataDisplayOptionsBloc(std::shared_ptr<AppSettings> settings,
                                               std::function<QCoro::Task<>()> updateIconBadge,
                                               QObject *parent)
    : Bloc(DataDisplayOptionsState {}, parent)
    , m_settings(std::move(settings))
    , m_updateIconBadge(std::move(updateIconBadge))
{ }

QCoro::Task<> DataDisplayOptionsBloc::onEvent(DataDisplayOptionsEvent event)
{
    // The overloads take their event by value, so a handler's coroutine keeps its own copy while
    // it is suspended. An event type added to the variant without an overload does not compile
    // here.
    co_await std::visit([this](auto &&value) { return handle(value); }, event);
}

QCoro::Task<> DataDisplayOptionsBloc::handle(DDORequestDataEvent)
{
    // Starts from the defaults rather than from state(). Every field is overwritten below; a field
    // added to the state would fall back to its default on each load until it is read here too.
    DataDisplayOptionsState next;
    next.showCompletedProjects = co_await m_settings->value(AppSettingKeys::showCompletedProjects);
    next.showCompletedTasks = co_await m_settings->value(AppSettingKeys::showCompletedTasks);
    next.showProjectInDailyPlan = co_await m_settings->value(AppSettingKeys::showProjectInDailyPlan);
    next.showProjectNames = co_await m_settings->value(AppSettingKeys::showProjectNames);
    next.showTaskStartTimes = co_await m_settings->value(AppSettingKeys::showTaskStartTimes);
    next.showTaskEndTimes = co_await m_settings->value(AppSettingKeys::showTaskEndTimes);
    next.showAlsoAvailableInDailyPlan =
        co_await m_settings->value(AppSettingKeys::showAlsoAvailableInDailyPlan);
    next.firstDayOfWeek =
        FirstDayOfWeek::fromString(co_await m_settings->value(AppSettingKeys::firstDayOfWeek));
    // One emit after the last read, so listeners do not see a half-loaded mixture of stored values
    // and defaults.
    emit(std::move(next));
}

QCoro::Task<> DataDisplayOptionsBloc::handle(DDOToggleShowCompletedProjectsEvent event)
{
    co_await m_settings->setValue(AppSettingKeys::showCompletedProjects, event.showCompletedProjects);
    // Taken after the await, so a change emitted while the write was pending is kept. If
    // showTaskStartTimes became false meanwhile, this copy already holds false.
    DataDisplayOptionsState next = state();
    next.showCompletedProjects = event.showCompletedProjects;
    emit(std::move(next));
}

QCoro::Task<> DataDisplayOptionsBloc::handle(DDOToggleShowCompletedTasksEvent event)
{
    co_await m_settings->setValue(AppSettingKeys::showCompletedTasks, event.showCompletedTasks);
    DataDisplayOptionsState next = state();
    next.showCompletedTasks = event.showCompletedTasks;
    emit(std::move(next));
}

QCoro::Task<> DataDisplayOptionsBloc::handle(DDOToggleShowProjectInDailyPlanEvent event)
{
    co_await m_settings->setValue(AppSettingKeys::showProjectInDailyPlan, event.showProjectInDailyPlan);
    // Runs after the write so that the recount can see the new setting. The callback may be empty,
    // and calling an empty std::function throws.
    if (m_updateIconBadge)
        co_await m_updateIconBadge();
    DataDisplayOptionsState next = state();
    next.showProjectInDailyPlan = event.showProjectInDailyPlan;
    emit(std::move(next));
}

QCoro::Task<> DataDisplayOptionsBloc::handle(DDOToggleShowProjectNamesEvent event)
{
    co_await m_settings->setValue(AppSettingKeys::showProjectNames, event.showProjectNames);
    DataDisplayOptionsState next = state();
    next.showProjectNames = event.showProjectNames;
    emit(std::move(next));
}

QCoro::Task<> DataDisplayOptionsBloc::handle(DDOToggleShowTaskStartTimesEvent event)
{
    co_await m_settings->setValue(AppSettingKeys::showTaskStartTimes, event.showTaskStartTimes);
    DataDisplayOptionsState next = state();
    next.showTaskStartTimes = event.showTaskStartTimes;
    emit(std::move(next));
}

QCoro::Task<> DataDisplayOptionsBloc::handle(DDOToggleShowTaskEndTimesEvent event)
{
    co_await m_settings->setValue(AppSettingKeys::showTaskEndTimes, event.showTaskEndTimes);
    DataDisplayOptionsState next = state();
    next.showTaskEndTimes = event.showTaskEndTimes;
    emit(std::move(next));
}

QCoro::Task<> DataDisplayOptionsBloc::handle(DDOToggleShowAlsoAvailableInDailyPlanEvent event)
{
    co_await m_settings->setValue(AppSettingKeys::showAlsoAvailableInDailyPlan,
                                  event.showAlsoAvailableInDailyPlan);
    DataDisplayOptionsState next = state();
    next.showAlsoAvailableInDailyPlan = event.showAlsoAvailableInDailyPlan;
    emit(std::move(next));
}

QCoro::Task<> DataDisplayOptionsBloc::handle(DDOChangeFirstDayOfWeekEvent event)
{
    // The settings hold the day as text, which the request handler turns back with fromString; the
    // state keeps the FirstDayOfWeek itself.
    co_await m_settings->setValue(AppSettingKeys::firstDayOfWeek, event.dayOfWeek.storedText());
    DataDisplayOptionsState next = state();
    next.firstDayOfWeek = event.dayOfWeek;
    emit(std::move(next));
}
