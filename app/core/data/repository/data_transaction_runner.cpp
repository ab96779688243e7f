#include "core/data/repository/data_transaction_runner.h"

#include "core/data/datasource/data_source.h"
#include "core/data/repository/checklist_data_repository.h"
#include "core/data/repository/context_data_repository.h"
#include "core/data/repository/event_data_repository.h"
#include "core/data/repository/file_folder_data_repository.h"
#include "core/data/repository/folder_data_repository.h"
#include "core/data/repository/project_data_repository.h"
#include "core/data/repository/resource_data_repository.h"
#include "core/data/repository/sorting_data_repository.h"
#include "core/data/repository/task_data_repository.h"
#include "core/data/repository/timing_data_repository.h"

// The repositories over one data-source handle (a transaction's, or the plain one), with the
// clock read through that handle.
class DataTransactionRunner::HandleRepositories final : public Repositories
{
public:
    explicit HandleRepositories(const std::shared_ptr<DataSource> &handle)
        : m_clock(handle->serverClock())
        , m_tasks(handle, m_clock)
        , m_projects(handle, m_clock)
        , m_events(handle)
        , m_timings(handle)
        , m_sortings(handle)
        , m_folders(handle, m_clock)
        , m_contexts(handle, m_clock)
        , m_checklists(handle)
        , m_fileFolders(handle, m_clock)
        , m_resources(handle)
    { }

    TaskRepository &tasks() override { return m_tasks; }
    ProjectRepository &projects() override { return m_projects; }
    EventRepository &events() override { return m_events; }
    TimingRepository &timings() override { return m_timings; }
    SortingRepository &sortings() override { return m_sortings; }
    FolderRepository &folders() override { return m_folders; }
    ContextRepository &contexts() override { return m_contexts; }
    ChecklistRepository &checklists() override { return m_checklists; }
    FileFolderRepository &fileFolders() override { return m_fileFolders; }
    ResourceRepository &resources() override { return m_resources; }
    ServerClock clock() const override { return m_clock; }

private:
    ServerClock m_clock;
    TaskDataRepository m_tasks;
    ProjectDataRepository m_projects;
    EventDataRepository m_events;
    TimingDataRepository m_timings;
    SortingDataRepository m_sortings;
    FolderDataRepository m_folders;
    ContextDataRepository m_contexts;
    ChecklistDataRepository m_checklists;
    FileFolderDataRepository m_fileFolders;
    ResourceDataRepository m_resources;
};

DataTransactionRunner::DataTransactionRunner(std::shared_ptr<DataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{ }

DataTransactionRunner::~DataTransactionRunner() = default;

Repositories &DataTransactionRunner::repositories()
{
    // Made at first use: building the runner must not read anything yet.
    if (!m_plain)
        m_plain = std::make_unique<HandleRepositories>(m_dataSource);
    return *m_plain;
}

QCoro::Task<> DataTransactionRunner::transaction(Action action)
{
    return m_dataSource->transaction(
        DataSource::TransactionAction([action = std::move(action)](std::shared_ptr<DataSource> handle) {
            return run(std::move(handle), action);
        }));
}

QCoro::Task<> DataTransactionRunner::run(std::shared_ptr<DataSource> handle, Action action)
{
    // Lives in this frame until the action has finished with it.
    HandleRepositories repositories(handle);
    co_await action(repositories);
}
