#pragma once

#include "core/presentation/bloc/visibility_aware_bloc.h"
#include "features/lists/priority_context/priority_context_dependencies.h"
#include "features/lists/priority_context/priority_context_event.h"
#include "features/lists/priority_context/priority_context_state.h"

#include <memory>

class AppSettings;
class GetCountersInfoUseCase;
class GetWithoutPriorityListUseCase;
class ListObjectActions;

// The state holder of the priority matrix: the rows without a priority with their counters and the
// hint flag. It reads on `requestData` (deferred while its route is hidden) and after every data
// change, runs the row actions and adds a priority to a dropped row, then reads the rows and
// counters again (the hint flag stays). Re-reads are merged as in the other lists.
class PriorityContextBloc : public VisibilityAwareBloc<PriorityContextEvent, PriorityContextState>
{
public:
    static constexpr const char *routePath = "/priority_context";

    // Without `actions` the row actions do nothing.
    PriorityContextBloc(std::optional<QString> routeId, PriorityContextDependencies dependencies,
                        std::shared_ptr<ListObjectActions> actions = {}, QObject *parent = nullptr);
    ~PriorityContextBloc() override;

    // Stops listening to data changes, then closes.
    void close();

    int readCount() const { return m_reads; }

protected:
    QCoro::Task<> onEvent(PriorityContextEvent event) override;

private:
    QCoro::Task<> runAction(PriorityContextEvent event);
    QCoro::Task<PriorityContextState> readContent(PriorityContextState current);
    GetWithoutPriorityListUseCase &getItems();
    GetCountersInfoUseCase &getCountersInfo();
    void publish(PriorityContextState next);

    PriorityContextDependencies m_deps;
    std::shared_ptr<ListObjectActions> m_actions;
    std::unique_ptr<GetWithoutPriorityListUseCase> m_getItems;
    std::unique_ptr<GetCountersInfoUseCase> m_getCountersInfo;
    bool m_refreshQueued = false;
    int m_reads = 0;
};
