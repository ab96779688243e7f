#pragma once

#include "features/lists/common/list_holder_bloc.h"
#include "features/lists/common/object_list_dependencies.h"
#include "features/lists/vorn_box/vorn_box_event.h"
#include "features/lists/vorn_box/vorn_box_state.h"

#include <memory>

class GetProjectListUseCase;

// The state holder of the inbox, the built-in project "vorn_box": its rows are re-read after any
// data change except those of folders, which never hold inbox tasks.
class VornBoxBloc : public ListHolderBloc<VornBoxEventFamily, VornBoxState>
{
public:
    static constexpr auto routePath = "/vorn_box";
    static constexpr auto projectUuid = "vorn_box";

    explicit VornBoxBloc(ObjectListDependencies dependencies, std::shared_ptr<ListObjectActions> actions = {},
                         QObject *parent = nullptr);
    ~VornBoxBloc() override;

    // Where the list stores the order the user drags its rows into; none stores nothing.
    std::shared_ptr<ListOrderSaver> orderSaver() const { return m_deps.orderSaver; }

protected:
    QCoro::Task<VornBoxState> readState(VornBoxState current) override;
    QCoro::Task<std::optional<VornBoxState>> patchState(VornBoxState current, DataChange change) override;

private:
    ObjectListDependencies m_deps;
    std::unique_ptr<GetProjectListUseCase> m_getProjectList;
};
