#pragma once

#include "features/lists/common/list_holder_bloc.h"
#include "features/lists/priority_context/priority_context_dependencies.h"
#include "features/lists/priority_context/priority_context_event.h"
#include "features/lists/priority_context/priority_context_state.h"

#include <memory>

// The state holder of the priority matrix: the rows without a priority with their counters and the
// hint flag. It reads on `requestData` (deferred while its route is hidden) and after every data
// change, runs the row actions and adds a priority to a dropped row, then reads the rows and
// counters again (the hint flag stays). Re-reads are merged as in the other lists.
//
// On opening it shows the matrix first, then the first screen of the list, then the whole list in
// its place; later reads give the whole list at once. A change of named tasks reads the counters and
// just those tasks and puts their rows in place (see GetWithoutPriorityListUseCase::patch); a
// change of another kind reads the whole list.
class PriorityContextBloc
    : public ListHolderBloc<PriorityContextEventFamily, PriorityContextState, PriorityContextAddPriorityEvent,
                            PriorityContextHideHintEvent>
{
public:
    static constexpr const char *routePath = "/priority_context";

    // Without `actions` the row actions do nothing.
    PriorityContextBloc(std::optional<QString> routeId, PriorityContextDependencies dependencies,
                        std::shared_ptr<ListObjectActions> actions = {}, QObject *parent = nullptr);
    ~PriorityContextBloc() override;

protected:
    QCoro::Task<PriorityContextState> readState(PriorityContextState current) override;
    QCoro::Task<PriorityContextState> readAfterAction(PriorityContextState current) override;
    QCoro::Task<std::optional<PriorityContextState>> patchState(PriorityContextState current,
                                                                DataChange change) override;
    QCoro::Task<> onExtraEvent(PriorityContextEvent event) override;

private:
    // The cells' counters and the priority contexts that take drops.
    static QCoro::Task<PriorityContextState> withCounters(PriorityContextDependencies deps,
                                                          PriorityContextState current);
    // The counters and the whole list, read one after the other.
    static QCoro::Task<PriorityContextState> readWhole(PriorityContextDependencies deps,
                                                       PriorityContextState current);

    PriorityContextDependencies m_deps;
};
