#pragma once

#include "features/lists/common/list_holder_bloc.h"
#include "features/lists/common/object_list_dependencies.h"
#include "features/lists/contexts/no_context_event.h"
#include "features/lists/contexts/no_context_state.h"

#include <memory>

class GetNoContextListUseCase;

// The state holder of the tasks without context ("/no_context"). It opens with its first screen;
// a change of named tasks only reads those tasks and puts their rows in place (see
// GetNoContextListUseCase::patch), any other change reads the whole list.
class NoContextBloc : public ListHolderBloc<NoContextEventFamily, NoContextState>
{
public:
    static constexpr auto routePath = "/no_context";

    explicit NoContextBloc(std::optional<QString> routeId, ObjectListDependencies dependencies,
                           std::shared_ptr<ListObjectActions> actions = {}, QObject *parent = nullptr);
    ~NoContextBloc() override;

protected:
    QCoro::Task<NoContextState> readState(NoContextState current) override;
    QCoro::Task<std::optional<NoContextState>> patchState(NoContextState current, DataChange change) override;

private:
    GetNoContextListUseCase &getNoContextList();

    ObjectListDependencies m_deps;
    std::unique_ptr<GetNoContextListUseCase> m_getNoContextList;
};
