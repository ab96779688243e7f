/*
 * Gathers, for one program, the services each feature needs and passes them to that feature's
 * install function. The helpers in the unnamed namespace turn the locator into structs of shared
 * pointers and callbacks, and `AppFeatures::install` calls them in a fixed order. Many callbacks
 * keep a reference to the locator and look a service up only when they run, so the locator has to
 * outlive the context. Others share the `ProgramApplication` and ask it for the bloc, router or
 * application at the moment of the call, since each may be null. Calls that read something from
 * the context come after the calls that prepare it.
 */
#include "internal/app_features.h"

#include "core/common/clock.h"
#include "core/common/device_settings.h"
#include "core/common/service_origins.h"
#include "core/data/analytics/analytics_manager.h"
#include "core/data/datasource/data_source.h"
#include "core/data/datasource/data_source_activity_reads.h"
#include "core/data/datasource/data_source_trash_bin_reads.h"
#include "core/data/settings/preferences_theme_mode_store.h"
#include "core/domain/repetition/repetition_info.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/reminder_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/sync/sync_config.h"
#include "core/domain/sync/sync_runner.h"
#include "core/domain/util/app_icon_badge_manager.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/date_time_string_formatter.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/feature_context.h"
#include "features/activities/activities_feature.h"
#include "features/ai/ai_feature.h"
#include "features/auth/auth_feature.h"
#include "features/coming_soon/coming_soon_screen.h"
#include "features/contacts/contacts_feature.h"
#include "features/edit/context/context_and_folder_editors.h"
#include "features/edit/project/project_editor_install.h"
#include "features/edit/task/task_editor_install.h"
#include "features/lists/archive/archive_feature.h"
#include "features/lists/common/desktop_dates_row.h"
#include "features/lists/contexts/contexts_feature.h"
#include "features/lists/daily_plan/daily_plan_feature.h"
#include "features/lists/daily_plan/get_indicators_use_case.h"
#include "features/lists/favorites/favorites_feature.h"
#include "features/lists/files/resource_screen.h"
#include "features/lists/folders/folders_feature.h"
#include "features/lists/priority_context/priority_context_feature.h"
#include "features/lists/project/project_feature.h"
#include "features/lists/vorn_box/vorn_box_feature.h"
#include "features/navigation_tree_view/navigation_tree_feature.h"
#include "features/onboarding/onboarding_feature.h"
#include "features/pdf/pdf_export_feature.h"
#include "features/popup/date_time/date_time_dialogs.h"
#include "features/popup/object_selection/object_selection_dialog.h"
#include "features/search/search_bloc.h"
#include "features/search/search_feature.h"
#include "features/settings/settings_feature.h"
#include "features/team_work/team_work_manager.h"
#include "features/telegram_bot/telegram_bot_manager.h"
#include "features/timer/time_tracker/time_tracker_feature.h"
#include "features/trash_bin/trash_bin_feature.h"
#include "internal/ai_wiring.h"
#include "internal/app/adaptive_theme.h"
#include "internal/app/application.h"
#include "internal/app/program_application.h"
#include "internal/app_info.h"
#include "internal/auth_wiring.h"
#include "internal/clipboard_wiring.h"
#include "internal/daily_plan_wiring.h"
#include "internal/files_wiring.h"
#include "internal/inspector_wiring.h"
#include "internal/menus/popup_menu_helper.h"
#include "internal/navigation_tree_wiring.h"
#include "internal/object_list_wiring.h"
#include "internal/object_status_wiring.h"
#include "internal/pdf_wiring.h"
#include "internal/service_locator.h"
#include "internal/task_editor_wiring.h"
#include "internal/task_view_wiring.h"
#include "internal/timer_wiring.h"

namespace {

// Awaits the two managers in turn; an error from the first ends the coroutine before the second is
// asked. The pointers are taken by value so that the coroutine frame keeps both managers alive
// while it is suspended.
QCoro::Task<> recordAnnouncementTimes(std::shared_ptr<TelegramBotManager> bot,
                                      std::shared_ptr<TeamWorkManager> teamWork)
{
    co_await bot->recordTimeIfEmpty();
    co_await teamWork->recordTimeIfEmpty();
}

// Nothing is looked up in the locator for the callbacks until they run, apart from the program
// application. Callbacks that return a task leave the waiting to the caller; the others return at
// once.
OnboardingDependencies onboardingServices(ServiceLocator &locator)
{
    OnboardingDependencies services;
    // Started detached: the caller goes on without waiting for the event and gets no result back.
    services.sendCompletionEvent = [&locator](QList<int> options) {
        AppErrorZone::runDetached(locator.get<AnalyticsManager>()->sendOnboardingCompletionEvent(options));
    };
    services.recordAnnouncementTimes = [&locator] {
        // The lambda is no coroutine itself. It hands the pointers to one as arguments, so nothing
        // the lambda captured is read after a suspension.
        return recordAnnouncementTimes(locator.get<TelegramBotManager>(), locator.get<TeamWorkManager>());
    };
    services.storeOnboardingDone = [&locator]() -> QCoro::Task<bool> {
        return locator.get<AppSettings>()->setValue(AppSettingKeys::needsShowOnboarding, false);
    };
    // One shared handle serves the callbacks below. Each copy keeps the handle alive, but the bloc
    // and the router behind it are fetched anew on each call and tested for null.
    const std::shared_ptr<const ProgramApplication> shown = ProgramApplication::of(locator);
    services.notifySettingsChanged = [shown] {
        if (AppBloc *bloc = shown->appBloc())
            bloc->add(AppEvent::settingsChanged());
    };
    // Without a router the request is dropped silently. The location is taken by value so that it
    // can be moved on to the router.
    services.goLocation = [shown](QString location) {
        if (AppRouter *router = shown->router())
            router->go(std::move(location));
    };
    return services;
}

// A plain function rather than a lambda, because both the settings and the contacts feature take
// it as their address lookup.
QString address(QString key)
{
    return ServiceOrigins::value(key);
}

// The by-value pointer sits in the coroutine frame and holds the manager until the update has
// finished.
QCoro::Task<> updateIconBadge(std::shared_ptr<AppIconBadgeManager> badge)
{
    co_await badge->updateIconBadge();
}

// Nothing saved: the mode in force (dark on a first start) is the one marked.
QCoro::Task<std::optional<ThemeMode>> savedOrShownThemeMode(std::shared_ptr<const ProgramApplication> shown)
{
    // The temporary store lives until the end of the full expression, which includes the wait, so
    // it needs no name of its own.
    const std::optional<ThemeMode> saved = co_await PreferencesThemeModeStore().savedThemeMode();
    if (saved)
        co_return saved;
    // Asked only after the wait: the application may have come or gone while the saved mode was
    // being read.
    if (Application *application = shown->application())
        co_return application->theme().mode();
    // Neither a saved mode nor an application to ask, so the caller learns that no mode can be
    // marked.
    co_return std::nullopt;
}

// The three services named in the initialiser are resolved now and held by the struct. The sync
// configuration and the icon badge manager are resolved at each call instead.
SettingsDependencies settingsServices(ServiceLocator &locator)
{
    SettingsDependencies services { .appSettings = locator.get<AppSettings>(),
                                    .deviceSettings = locator.get<DeviceSettings>(),
                                    .syncRunner = locator.get<SyncRunner>() };
    services.syncConfig = [&locator] { return locator.get<SyncConfig>(); };
    const std::shared_ptr<const ProgramApplication> shown = ProgramApplication::of(locator);
    services.appBloc = [shown] { return shown->appBloc(); };
    services.updateIconBadge = [&locator] { return updateIconBadge(locator.get<AppIconBadgeManager>()); };
    services.savedThemeMode = [shown] { return savedOrShownThemeMode(shown); };
    // The change runs detached, so the settings do not wait for it. Without an application the
    // choice is ignored and nothing is stored from here.
    services.setThemeMode = [shown](ThemeMode mode) {
        if (Application *application = shown->application())
            AppErrorZone::runDetached(application->theme().setMode(mode));
    };
    services.address = address;
    services.version = [] { return AppInfo::version(); };
    // The inner lambda is a coroutine and therefore captures nothing: captures would live in the
    // closure, a temporary that is gone after this statement, while parameters are kept in the
    // coroutine frame. The router travels as a QPointer, which becomes null when the router is
    // deleted.
    services.push = [shown](QString location) {
        if (AppRouter *router = shown->router())
            AppErrorZone::runDetached([](QPointer<AppRouter> r, QString at) -> QCoro::Task<> {
                // Tested again inside the coroutine, because the router found above may be deleted
                // before this line runs.
                if (r)
                    co_await r->push(at);
            }(router, std::move(location)));
    };
    // Uses the router's `go`, unlike `push` above, and needs no coroutine because there is nothing
    // to await.
    services.replace = [shown](QString location) {
        if (AppRouter *router = shown->router())
            router->go(std::move(location));
    };
    return services;
}

QCoro::Task<QSet<QDateTime>> dayMarkers(QDateTime monthStart, std::shared_ptr<DayMarkerReads> markers)
{
    // The use case must outlive the read, so it lives in this coroutine's frame.
    const GetIndicatorsUseCase useCase(std::move(monthStart), std::move(markers));
    // Awaited here instead of returning the inner task: a plain return would destroy `useCase`
    // while its read could still be suspended.
    co_return co_await useCase.get();
}

// The pickers ask for the clock format, the week's first day and the markers through callbacks, so
// each answer reflects the state at the time of the call and not at installation.
DateTimePickerDependencies dateTimePickerServices(ServiceLocator &locator)
{
    DateTimePickerDependencies services;
    // The daily plan's dependencies are put together for each request and only their `markers`
    // part is kept, held by the coroutine for the length of the read.
    services.markers = [&locator](QDateTime monthStart) {
        return dayMarkers(std::move(monthStart), DailyPlanWiring::dependencies(locator).markers);
    };
    services.is24HourFormat = [&locator] { return locator.get<DeviceSettings>()->is24hourFormat(); };
    services.firstDayOfWeek = [shown = ProgramApplication::of(locator)] {
        const AppBloc *app = shown->appBloc();
        // With no bloc to ask, the first day of the week falls back to 0.
        return app ? app->state().firstDayOfWeek : 0;
    };
    return services;
}

// The kinds of the indicator strip the row carries; none for a row without recurrence summary.
std::optional<QList<IndicatorType>> indicatorKinds(const DatesRowBuilder::Input &input)
{
    // No value differs from an empty list: a row whose repetition info has no indicators yields an
    // empty list, a row without the info yields none at all.
    if (!input.repetitionInfo)
        return std::nullopt;
    // Order and repeats are kept, so the list matches the indicators one to one: types A, B, A
    // give three entries.
    QList<IndicatorType> kinds;
    for (const IndicatorData &indicator : input.repetitionInfo->indicators)
        kinds.append(indicator.type);
    return kinds;
}

// Needs the date pickers from the context, so `install` calls it after `installDateTimePicker`.
void installDatesRow(FeatureContext &context, ServiceLocator &locator)
{
    auto rowContext = std::make_shared<DatesRowContext>();
    rowContext->pickers = context.dateTimePickers();
    // A callback, so the command services and settings are collected when a row asks for them and
    // not while the features are still being installed.
    rowContext->services = [&locator] {
        return DatesRowDependencies { ObjectStatusWiring::commandServices(locator),
                                      locator.get<AppSettings>() };
    };
    // The builder takes over the shared row context, and gets `indicatorKinds` as a function to
    // apply to a row's input.
    context.setDatesRow(DesktopDatesRow::builder(std::move(rowContext), indicatorKinds));
}

// A day heading: the device's long date pattern in the app language.
std::function<QString(const QDateTime &)> longDayTitle(ServiceLocator &locator)
{
    // The settings object is captured, not the pattern. The pattern is read for each heading, so a
    // changed format shows in the next title made.
    return [device = locator.get<DeviceSettings>()](const QDateTime &date) {
        return DateTimeStringFormatter::toFormattedString(date, device->longDateFormat());
    };
}

// The reads object is created here over the locator's data source. The services are resolved at
// installation; only the bloc is left to a callback, because it may not exist yet.
TrashBinDependencies trashBinServices(ServiceLocator &locator)
{
    return { .reads = std::make_shared<DataSourceTrashBinReads>(locator.get<DataSource>()),
             .transactions = locator.get<TransactionRunner>(),
             .changes = locator.get<DataChangeNotifier>(),
             .rows = ObjectListWiring::rows(locator),
             .dayTitle = longDayTitle(locator),
             .appBloc = [shown = ProgramApplication::of(locator)] { return shown->appBloc(); } };
}

// Built like the trash bin's services, with a time title and a clock added. `now` is a callback so
// that each use gets the current time and not the time of installation.
ActivitiesDependencies activitiesServices(ServiceLocator &locator)
{
    return { .reads = std::make_shared<DataSourceActivityReads>(locator.get<DataSource>()),
             .rows = ObjectListWiring::rows(locator),
             .dayTitle = longDayTitle(locator),
             .timeTitle =
                 [device = locator.get<DeviceSettings>()](const QDateTime &date) {
                     // The time pattern is read per call, as with the day title.
                     return DateTimeStringFormatter::toFormattedString(date, device->timeFormat());
                 },
             .now = [] { return Clock::now(); },
             .appBloc = [shown = ProgramApplication::of(locator)] { return shown->appBloc(); } };
}

// The members are filled by position, so their order here must follow the declaration of
// `PriorityContextDependencies`.
PriorityContextDependencies priorityContextDependencies(ServiceLocator &locator)
{
    return { ObjectListWiring::dependencies(locator), locator.get<ContextRepository>(),
             ObjectStatusWiring::commandServices(locator) };
}

} // namespace

// The order of the calls is part of the contract: the date pickers come first, the creation opener
// is completed before the object picker is installed, and the editors are installed from the same
// structs the opener was made from.
void AppFeatures::install(FeatureContext &context, ServiceLocator &locator)
{
    // The list dependencies and the list actions are made once and shared by the list features
    // below, so those features act through the same `listActions` object.
    const ObjectListDependencies lists = ObjectListWiring::dependencies(locator);
    const std::shared_ptr<ListObjectActions> listActions = ObjectStatusWiring::listActions(locator);
    // Comes first because `context.dateTimePickers()` is read further down for the dates row, the
    // project editor, the task editor and the task view.
    installDateTimePicker(context, dateTimePickerServices(locator));
    installDatesRow(context, locator);
    installDailyPlan(context, DailyPlanWiring::dependencies(locator), listActions);
    installProject(context, lists, listActions);
    installVornBox(context, lists, listActions);
    installArchive(context, lists, listActions);
    // The editors open the picker and the picker's create row opens the editors. The picker's entry
    // owns the create row's opener; the pickers the editors open reach it through a weak pointer,
    // so that the program's context owns them all without a cycle.
    const ObjectCommandDependencies commands = ObjectStatusWiring::commandServices(locator);
    // Starts out empty. The opener needs the editors, the editors need a picker, and that picker
    // needs a create callback; the empty holder lets the callback exist before the opener does.
    auto creation = std::make_shared<ObjectCreationOpener>();
    // A strong pointer here would close a ring: the holder's opener keeps the editors, they keep
    // their picker, the picker keeps this callback, and the callback would keep the holder.
    const ObjectCreationOpener createFromEditors =
        [weak = std::weak_ptr(creation)](QWidget *over, SelectionType type,
                                         std::function<void(SelectionListItem)> onSaved) {
            // Does nothing in two cases: the holder is already gone, or it has not been filled
            // yet. `onSaved` is then not called. The locked pointer keeps the opener alive during
            // the call.
            if (const std::shared_ptr<ObjectCreationOpener> opener = weak.lock(); opener && *opener)
                (*opener)(over, type, std::move(onSaved));
        };
    // The second member is the picker used from inside the editors; its create row goes through
    // the weak callback.
    const ObjectEditorDependencies editors { commands,
                                             makeObjectSelectionDialog({ commands, createFromEditors }),
                                             locator.get<AppSettings>() };
    // Wraps the common editor dependencies and adds what only the project editor takes: pickers,
    // device settings and reminders.
    const ProjectEditorDependencies project { .objects = editors,
                                              .dateTimePickers = context.dateTimePickers(),
                                              .deviceSettings = locator.get<DeviceSettings>(),
                                              .reminders = locator.get<ReminderRepository>() };
    *creation = projectCreationOpener(project, contextAndFolderCreationOpener(editors));
    // This entry captures the holder strongly and so keeps the opener alive for as long as the
    // entry exists. It calls the opener without a test for empty, which is sound only because the
    // holder was filled just above.
    installObjectPicker(
        context,
        { commands,
          [creation](QWidget *over, SelectionType type, std::function<void(SelectionListItem)> onSaved) {
              (*creation)(over, type, std::move(onSaved));
          } });
    installContextAndFolderEditors(context, editors);
    installProjectEditor(context, project);
    // Takes `editors.pickObject`, so the task editor's picker also creates objects through the
    // weak callback.
    installTaskEditor(context,
                      TaskEditorWiring::services(context.dateTimePickers(), editors.pickObject, locator));
    installFolders(context, lists, listActions);
    installPriorityContext(context, priorityContextDependencies(locator), listActions);
    installFavorites(context, lists, listActions);
    installContexts(context, lists, listActions);
    installOnboarding(context, onboardingServices(locator));
    installSettings(context, settingsServices(locator));
    // Uses the same version and address lookups as the settings.
    installContacts(context, { [] { return AppInfo::version(); }, address });
    // The bloc is requested when the feature asks for it, not during installation.
    installSearch(context,
                  { [shown = ProgramApplication::of(locator)] { return shown->made<SearchBloc>(); } });
    installTrashBin(context, trashBinServices(locator));
    installActivities(context, activitiesServices(locator));
    installAuth(context, AuthWiring::services(locator));
    installComingSoon(context);
    installTimeTracker(context, TimerWiring::trackerDependencies(locator));
    installAi(context, AiWiring::services(locator));
    // Receives the context as well as the locator, so it is given the context as the calls above
    // have left it.
    InspectorWiring::install(context, InspectorWiring::dependencies(context, locator));
    installFiles(context, FilesWiring::screenServices(locator));
    installPdfExport(context, PdfWiring::generate(locator));
    installNavigationTree(context, NavigationTreeWiring::services(locator));
    ClipboardWiring::install(context, locator);
    context.setRouteMenu(PopupMenuHelper::ofProgram(locator));
    TaskViewWiring::install(context, TaskViewWiring::dependencies(context.dateTimePickers(), locator));
}
