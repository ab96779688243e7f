/*
 * Connects object commands to storage, change notices and usage events, and carries status changes
 * from the screens to the app-wide bloc. commandServices() is the base: both the bloc made in
 * attach() and the row actions from listActions() run on what it returns. Row actions do not
 * change a status themselves but add an event to the bloc, whose refusals then reach the listener
 * set up in attach().
 */
#include "internal/object_status_wiring.h"

#include "core/data/analytics/analytics_manager.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/settings/app_settings.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/listeners/object_status_error_listener.h"
#include "features/lists/common/command_list_object_actions.h"
#include "features/lists/common/object_status_change_bloc.h"
#include "internal/app/application.h"
#include "internal/app/program_application.h"
#include "internal/service_locator.h"

namespace {

// Maps an event type to the matching send method and passes its task on without awaiting it. The
// manager is taken by reference and has to outlive the returned task.
QCoro::Task<> usageEvent(AnalyticsManager &analytics, AnalyticsEventType type)
{
    switch (type) {
    case AnalyticsEventType::taskCompletion:
        return analytics.sendTaskCompletionEvent();
    case AnalyticsEventType::projectCompletion:
        return analytics.sendProjectCompletionEvent();
    case AnalyticsEventType::taskDeletion:
        return analytics.sendTaskDeletionEvent();
    case AnalyticsEventType::taskCancellation:
        return analytics.sendTaskCancellationEvent();
    case AnalyticsEventType::taskReactivation:
        return analytics.sendTaskReactivationEvent();
    case AnalyticsEventType::projectDeletion:
        return analytics.sendProjectDeletionEvent();
    case AnalyticsEventType::projectCancellation:
        return analytics.sendProjectCancellationEvent();
    case AnalyticsEventType::projectReactivation:
        return analytics.sendProjectReactivationEvent();
    case AnalyticsEventType::categoryDeletion:
        return analytics.sendCategoryDeletionEvent();
    case AnalyticsEventType::categoryCancellation:
        return analytics.sendCategoryCancellationEvent();
    case AnalyticsEventType::categoryReactivation:
        return analytics.sendCategoryReactivationEvent();
    case AnalyticsEventType::contextDeletion:
        return analytics.sendContextDeletionEvent();
    default:
        // Types without a send method get a task that finishes at once, so the caller receives a
        // valid task in every case.
        return []() -> QCoro::Task<> { co_return; }();
    }
}

} // namespace

// The transaction runner and notifier are resolved now, but the analytics manager only when an
// event is sent. That callback holds the locator by reference, so the returned services must not
// be used after the locator is gone.
ObjectCommandDependencies ObjectStatusWiring::commandServices(ServiceLocator &locator)
{
    return ObjectCommandDependencies {
        .transactions = locator.get<TransactionRunner>(),
        .changes = locator.get<DataChangeNotifier>(),
        .sendUsageEvent =
            [&locator](AnalyticsEventType type) {
                // The sending goes on by itself and never fails.
                auto sending = usageEvent(*locator.get<AnalyticsManager>(), type);
                Q_UNUSED(sending);
            },
    };
}

void ObjectStatusWiring::attach(Application &application)
{
    const ObjectCommandDependencies services = commandServices();
    application.providers().provide<ObjectStatusChangeBloc>(
        [services](AppProviders &providers) { return new ObjectStatusChangeBloc(services, &providers); });
    // The bloc can be read only after provide() has registered it, so these steps keep their
    // order.
    ObjectStatusChangeBloc *bloc = application.providers().read<ObjectStatusChangeBloc>();
    auto *listener = new ObjectStatusErrorListener(&application, {}, &application);
    // The handler uses the raw listener pointer, and the same listener is passed to listen() as
    // the first argument. It runs on a state change and hands over the refused object's info.
    bloc->listen(listener, [listener](const ObjectStatusChangeState &state) {
        listener->showRefusal(state.cancelledObjectInfo);
    });
}

std::shared_ptr<ListObjectActions> ObjectStatusWiring::listActions(ServiceLocator &locator)
{
    ListObjectActionDependencies services { .commands = commandServices(locator),
                                            .settings = locator.get<AppSettings>() };
    // The bloc is looked up for each event, and an event that arrives while there is none is
    // dropped.
    services.changeStatus = [shown = ProgramApplication::of(locator)](ObjectStatusChangeEvent event) {
        if (ObjectStatusChangeBloc *status = shown->made<ObjectStatusChangeBloc>())
            status->add(std::move(event));
    };
    return std::make_shared<CommandListObjectActions>(std::move(services));
}
