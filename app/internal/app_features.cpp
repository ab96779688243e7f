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
#include "features/search/search_feature.h"
#include "features/settings/settings_feature.h"
#include "features/team_work/team_work_manager.h"
#include "features/telegram_bot/telegram_bot_manager.h"
#include "features/timer/time_tracker/time_tracker_feature.h"
#include "features/trash_bin/trash_bin_feature.h"
#include "internal/ai_wiring.h"
#include "internal/app/adaptive_theme.h"
#include "internal/app/application.h"
#include "internal/app/running_providers.h"
#include "internal/app/shell_navigation.h"
#include "internal/app_info.h"
#include "internal/auth_wiring.h"
#include "internal/clipboard_wiring.h"
#include "internal/daily_plan_wiring.h"
#include "internal/files_wiring.h"
#include "internal/inspector_wiring.h"
#include "internal/navigation_tree_wiring.h"
#include "internal/object_list_wiring.h"
#include "internal/object_status_wiring.h"
#include "internal/pdf_wiring.h"
#include "internal/search_wiring.h"
#include "internal/service_locator.h"
#include "internal/task_editor_wiring.h"
#include "internal/task_view_wiring.h"
#include "internal/timer_wiring.h"

namespace {

QCoro::Task<> recordAnnouncementTimes()
{
    co_await locate<TelegramBotManager>()->recordTimeIfEmpty();
    co_await locate<TeamWorkManager>()->recordTimeIfEmpty();
}

OnboardingDependencies onboardingServices()
{
    OnboardingDependencies services;
    services.sendCompletionEvent = [](QList<int> options) {
        AppErrorZone::runDetached(locate<AnalyticsManager>()->sendOnboardingCompletionEvent(options));
    };
    services.recordAnnouncementTimes = recordAnnouncementTimes;
    services.storeOnboardingDone = []() -> QCoro::Task<bool> {
        return locate<AppSettings>()->setValue(AppSettingKeys::needsShowOnboarding, false);
    };
    services.notifySettingsChanged = [] {
        if (AppProviders *providers = runningProviders())
            if (AppBloc *bloc = providers->read<AppBloc>())
                bloc->add(AppEvent::settingsChanged());
    };
    services.goLocation = [](QString location) {
        if (AppRouter *router = ShellNavigation::router())
            router->go(std::move(location));
    };
    return services;
}

QString address(QString key)
{
    return ServiceOrigins::value(key);
}

SettingsDependencies settingsServices()
{
    SettingsDependencies services;
    services.appSettings = locate<AppSettings>();
    services.deviceSettings = locate<DeviceSettings>();
    services.syncRunner = locate<SyncRunner>();
    services.syncConfig = [] { return locate<SyncConfig>(); };
    services.appBloc = runningAppBloc;
    services.updateIconBadge = []() -> QCoro::Task<> {
        co_await locate<AppIconBadgeManager>()->updateIconBadge();
    };
    // Nothing saved: the mode in force (dark on a first start) is the one marked.
    services.savedThemeMode = []() -> QCoro::Task<std::optional<ThemeMode>> {
        const std::optional<ThemeMode> saved = co_await PreferencesThemeModeStore().savedThemeMode();
        if (saved)
            co_return saved;
        AppProviders *providers = runningProviders();
        if (auto *application = providers ? qobject_cast<Application *>(providers->parent()) : nullptr)
            co_return application->theme().mode();
        co_return std::nullopt;
    };
    services.setThemeMode = [](ThemeMode mode) {
        AppProviders *providers = runningProviders();
        if (auto *application = providers ? qobject_cast<Application *>(providers->parent()) : nullptr)
            AppErrorZone::runDetached(application->theme().setMode(mode));
    };
    services.address = address;
    services.version = [] { return AppInfo::version(); };
    services.push = [](QString location) {
        if (AppRouter *router = ShellNavigation::router())
            AppErrorZone::runDetached([](QPointer<AppRouter> r, QString at) -> QCoro::Task<> {
                if (r)
                    co_await r->push(at);
            }(router, std::move(location)));
    };
    services.replace = [](QString location) {
        if (AppRouter *router = ShellNavigation::router())
            router->go(std::move(location));
    };
    return services;
}

DateTimePickerDependencies dateTimePickerServices()
{
    DateTimePickerDependencies services;
    services.markers = [](QDateTime monthStart) -> QCoro::Task<QSet<QDateTime>> {
        // The use case must outlive the read, so it lives in this coroutine's frame.
        const GetIndicatorsUseCase useCase(std::move(monthStart), DailyPlanWiring::dependencies().markers);
        co_return co_await useCase.get();
    };
    services.is24HourFormat = [] { return locate<DeviceSettings>()->is24hourFormat(); };
    services.firstDayOfWeek = [] {
        const AppBloc *app = runningAppBloc();
        return app ? app->state().firstDayOfWeek : 0;
    };
    return services;
}

// The kinds of the indicator strip the row carries; none for a row without recurrence summary.
std::optional<QList<IndicatorType>> indicatorKinds(const DatesRowBuilder::Input &input)
{
    if (!input.repetitionInfo)
        return std::nullopt;
    QList<IndicatorType> kinds;
    for (const IndicatorData &indicator : input.repetitionInfo->indicators)
        kinds.append(indicator.type);
    return kinds;
}

void installDatesRow(FeatureContext &context)
{
    auto rowContext = std::make_shared<DatesRowContext>();
    rowContext->pickers = context.dateTimePickers();
    rowContext->services = [] {
        return DatesRowDependencies { ObjectStatusWiring::commandServices(), locate<AppSettings>() };
    };
    context.setDatesRow(DesktopDatesRow::builder(std::move(rowContext), indicatorKinds));
}

// A day heading: the device's long date pattern in the app language.
QString longDayTitle(const QDateTime &date)
{
    return DateTimeStringFormatter::toFormattedString(date, locate<DeviceSettings>()->longDateFormat());
}

TrashBinDependencies trashBinServices()
{
    return { .reads = std::make_shared<DataSourceTrashBinReads>(locate<DataSource>()),
             .transactions = locate<TransactionRunner>(),
             .changes = locate<DataChangeNotifier>(),
             .rows = ObjectListWiring::rows(),
             .dayTitle = longDayTitle,
             .appBloc = runningAppBloc() };
}

ActivitiesDependencies activitiesServices()
{
    return { .reads = std::make_shared<DataSourceActivityReads>(locate<DataSource>()),
             .rows = ObjectListWiring::rows(),
             .dayTitle = longDayTitle,
             .timeTitle =
                 [device = locate<DeviceSettings>()](const QDateTime &date) {
                     return DateTimeStringFormatter::toFormattedString(date, device->timeFormat());
                 },
             .now = [] { return Clock::now(); },
             .appBloc = runningAppBloc() };
}

PriorityContextDependencies priorityContextDependencies()
{
    return { ObjectListWiring::dependencies(), locate<ContextRepository>(),
             ObjectStatusWiring::commandServices() };
}

} // namespace

void AppFeatures::install(FeatureContext &context)
{
    installDateTimePicker(context, dateTimePickerServices());
    installDatesRow(context);
    installDailyPlan(context, DailyPlanWiring::dependencies, ObjectStatusWiring::listActions);
    installProject(context, ObjectListWiring::dependencies, ObjectStatusWiring::listActions);
    installVornBox(context, ObjectListWiring::dependencies, ObjectStatusWiring::listActions);
    installArchive(context, ObjectListWiring::dependencies, ObjectStatusWiring::listActions);
    // The editors open the picker and the picker's create row opens the editors.
    static const std::function<ObjectEditorDependencies()> editorServices = [] {
        ObjectEditorDependencies services { ObjectStatusWiring::commandServices(),
                                            {},
                                            locate<AppSettings>() };
        services.pickObject =
            makeObjectSelectionDialog({ services.commands, contextAndFolderCreationOpener(editorServices) });
        return services;
    };
    const std::function<ProjectEditorDependencies()> projectServices = [pickers = context.dateTimePickers()] {
        return ProjectEditorDependencies { .objects = editorServices(),
                                           .dateTimePickers = pickers,
                                           .deviceSettings = locate<DeviceSettings>(),
                                           .reminders = locate<ReminderRepository>() };
    };
    installObjectPicker(context, [projectServices] {
        return ObjectSelectionDependencies {
            ObjectStatusWiring::commandServices(),
            projectCreationOpener(projectServices, contextAndFolderCreationOpener(editorServices))
        };
    });
    installContextAndFolderEditors(context, editorServices);
    installProjectEditor(context, projectServices);
    installTaskEditor(context, [pickers = context.dateTimePickers()] {
        return TaskEditorWiring::services(pickers, editorServices().pickObject);
    });
    installFolders(context, ObjectListWiring::dependencies, ObjectStatusWiring::listActions);
    installPriorityContext(context, priorityContextDependencies, ObjectStatusWiring::listActions);
    installFavorites(context, ObjectListWiring::dependencies, ObjectStatusWiring::listActions);
    installContexts(context, ObjectListWiring::dependencies, ObjectStatusWiring::listActions);
    installOnboarding(context, onboardingServices);
    installSettings(context, settingsServices);
    installContacts(context, { [] { return AppInfo::version(); }, address });
    installSearch(context, SearchWiring::current);
    installTrashBin(context, trashBinServices);
    installActivities(context, activitiesServices);
    installAuth(context, AuthWiring::services);
    installComingSoon(context);
    installTimeTracker(context, TimerWiring::screenDependencies);
    installAi(context, AiWiring::services);
    InspectorWiring::install(context);
    installFiles(context, FilesWiring::screenServices);
    installPdfExport(context, PdfWiring::generate);
    installNavigationTree(context, NavigationTreeWiring::services);
    ClipboardWiring::install(context);
    TaskViewWiring::install(context);
}
