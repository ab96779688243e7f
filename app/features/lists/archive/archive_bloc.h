#pragma once

#include "core/presentation/bloc/bloc.h"
#include "features/lists/archive/archive_event.h"
#include "features/lists/archive/archive_state.h"
#include "features/lists/common/object_list_dependencies.h"

#include <memory>

class GetArchiveListUsecase;
class ListObjectActions;

// The state holder of the archive. It reads at once and after every data change, also while the
// archive is not the route shown (a burst of changes leads to one re-read); changing the filter
// passes through a loading state that keeps the old filter selected.
class ArchiveBloc : public Bloc<ArchiveEvent, ArchiveState>
{
public:
    // Without `actions` a delete does nothing.
    explicit ArchiveBloc(ObjectListDependencies dependencies, std::shared_ptr<ListObjectActions> actions = {},
                         QObject *parent = nullptr);
    ~ArchiveBloc() override;

    // Stops listening to data changes, then closes.
    void close();

    int readCount() const { return m_reads; }

protected:
    QCoro::Task<> onEvent(ArchiveEvent event) override;

private:
    QCoro::Task<> readAndPublish(ArchiveListType listType);

    ObjectListDependencies m_deps;
    std::shared_ptr<ListObjectActions> m_actions;
    std::unique_ptr<GetArchiveListUsecase> m_getArchiveList;
    bool m_refreshQueued = false;
    QMetaObject::Connection m_listening;
    int m_reads = 0;
};
