#pragma once

#include "core/domain/util/data_change.h"
#include "core/presentation/bloc/bloc.h"
#include "features/lists/common/object_list_dependencies.h"
#include "features/lists/favorites/favorites_event.h"
#include "features/lists/favorites/favorites_state.h"

#include <memory>

class GetFavoritesListUseCase;
class ListObjectActions;

// The state holder of the favourites. Unlike the other lists it re-reads after every data change
// at once, also while its screen is hidden (a burst of changes leads to one re-read). It opens with
// its first screen, then reads the whole list before it handles anything else. Changing the
// filter publishes the new filter first, with the old rows, then the rows it selects. A change of
// named tasks only reads those tasks and puts their rows in place when it can (see
// GetFavoritesListUseCase::patch); any other change reads the whole list.
class FavoritesBloc : public Bloc<FavoritesEvent, FavoritesState>
{
public:
    // Without `actions` the row actions do nothing.
    explicit FavoritesBloc(ObjectListDependencies dependencies,
                           std::shared_ptr<ListObjectActions> actions = {}, QObject *parent = nullptr);
    ~FavoritesBloc() override;

    // Where the list stores the order the user drags its rows into; none stores nothing.
    std::shared_ptr<ListOrderSaver> orderSaver() const { return m_deps.orderSaver; }

    // Stops listening to data changes, then closes.
    void close();

    // Brings the rows up to date after a committed change, merged with the others that arrive
    // before the read.
    void onDataChange(const DataChange &change);

    // Content reads so far (tests and diagnostics).
    int readCount() const { return m_reads; }
    // Changes applied by reading only the tasks they named (tests and diagnostics).
    int patchCount() const { return m_patches; }

protected:
    QCoro::Task<> onEvent(FavoritesEvent event) override;

private:
    QCoro::Task<> readAndPublish();
    // Puts the rows of the tasks `change` names in place; false when the whole list must be read.
    QCoro::Task<bool> patchAndPublish(DataChange change);
    GetFavoritesListUseCase &getFavoritesList();

    ObjectListDependencies m_deps;
    std::shared_ptr<ListObjectActions> m_actions;
    std::unique_ptr<GetFavoritesListUseCase> m_getFavoritesList;
    bool m_refreshQueued = false;
    QMetaObject::Connection m_listening;
    DataChange m_pending; // what changed since the last change-driven read began
    int m_reads = 0;
    int m_patches = 0;
};
