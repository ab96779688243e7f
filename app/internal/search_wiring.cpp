/*
 * Provides the search state holder to the application and forwards the scaffold's search signals
 * to it as events. The dependencies come from the service locator, the list wirings and the
 * application's own providers.
 */
#include "internal/search_wiring.h"

#include "core/data/datasource/data_source.h"
#include "core/data/datasource/data_source_search_reads.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/app/app_providers.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "features/search/search_bloc.h"
#include "internal/app/application.h"
#include "internal/app/shell_navigation.h"
#include "internal/desktop/d_scaffold.h"
#include "internal/object_list_wiring.h"
#include "internal/object_status_wiring.h"
#include "internal/service_locator.h"

void SearchWiring::attach(Application &application)
{
    // The function runs when SearchBloc is asked for, and takes the AppBloc from the same
    // providers that become the new object's parent.
    application.providers().provide<SearchBloc>([](AppProviders &providers) {
        SearchDependencies services { .reads = std::make_shared<DataSourceSearchReads>(locate<DataSource>()),
                                      .changes = locate<DataChangeNotifier>(),
                                      .rows = ObjectListWiring::rows(),
                                      .actions = ObjectStatusWiring::listActions(),
                                      .routeVisibility = ShellNavigation::routeVisibility(),
                                      .appBloc = providers.read<AppBloc>() };
        return new SearchBloc(std::move(services), &providers);
    });
    // This read is what has the bloc made now instead of when a search screen first needs it.
    SearchBloc *bloc = application.providers().read<SearchBloc>();
    if (DScaffold *scaffold = application.scaffold()) {
        // The bloc is also the context object of both connections, so Qt drops them when it is
        // destroyed and the captured pointer is not used afterwards.
        QObject::connect(scaffold, &DScaffold::searchTextChanged, bloc,
                         [bloc](const QString &text) { bloc->add(SearchTextChangedEvent { text }); });
        QObject::connect(scaffold, &DScaffold::searchDataRequested, bloc,
                         [bloc] { bloc->add(SearchRequestDataEvent {}); });
    }
}
