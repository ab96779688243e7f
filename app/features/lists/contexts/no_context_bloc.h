#pragma once

#include "features/lists/common/list_holder_bloc.h"
#include "features/lists/common/object_list_dependencies.h"
#include "features/lists/contexts/no_context_event.h"
#include "features/lists/contexts/no_context_state.h"

#include <memory>

class GetNoContextListUseCase;

// The state holder of the tasks without context ("/no_context"): re-read after every data change.
class NoContextBloc : public ListHolderBloc<NoContextEventFamily, NoContextState>
{
public:
    static constexpr auto routePath = "/no_context";

    explicit NoContextBloc(std::optional<QString> routeId, ObjectListDependencies dependencies,
                           std::shared_ptr<ListObjectActions> actions = {}, QObject *parent = nullptr);
    ~NoContextBloc() override;

protected:
    QCoro::Task<NoContextState> readState(NoContextState current) override;

private:
    ObjectListDependencies m_deps;
    std::unique_ptr<GetNoContextListUseCase> m_getNoContextList;
};
