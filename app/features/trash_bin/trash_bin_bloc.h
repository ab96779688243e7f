/*
 * Declares the trash screen's events, its state and the bloc that maps one to the other. Events
 * carry the request, and each published state carries the rows of all pages read so far.
 */
#pragma once

#include "core/presentation/bloc/bloc.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/trash_bin/trash_bin_dependencies.h"

#include <memory>
#include <variant>

class GetTrashBinListUseCase;

struct TrashBinState
{
    // Stays true until the first page is published.
    bool isLoading = true;
    QList<ListSection> sections;
    QList<ListItemRef> items;
    bool operator==(const TrashBinState &other) const = default;
};

struct TrashBinRequestDataEvent
{ };
struct TrashBinLoadMoreDataEvent
{ };
struct TrashBinRestoreObjectEvent
{
    QVObjectType objectType = QVObjectType::task;
    QString uuid;
};
using TrashBinEvent =
    std::variant<TrashBinRequestDataEvent, TrashBinLoadMoreDataEvent, TrashBinRestoreObjectEvent>;

// The trash screen's state: the deleted objects page by page, and restores. A failed restore
// leaves the list as it was.
class TrashBinBloc : public Bloc<TrashBinEvent, TrashBinState>
{
public:
    explicit TrashBinBloc(TrashBinDependencies services, QObject *parent = nullptr);
    // Defined in the .cpp file, where GetTrashBinListUseCase is complete, as the unique_ptr needs
    // to delete it.
    ~TrashBinBloc() override;

protected:
    QCoro::Task<> onEvent(TrashBinEvent event) override;

private:
    // Needs m_getTrashList to be set.
    QCoro::Task<> publishFirstPage();

    TrashBinDependencies m_services;
    // Null until the first data request or successful restore.
    std::unique_ptr<GetTrashBinListUseCase> m_getTrashList;
};
