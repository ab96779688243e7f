/*
 * Gives each transaction action a set of repositories that all work through one data-source
 * handle. transaction() passes the action to the data source, which calls back with a handle;
 * run() then builds the set in its own coroutine frame and awaits the action. Outside a
 * transaction, repositories() serves a separate set over the plain data source, which is kept for
 * later calls.
 */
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
        , m_handle(handle)
    { }

    TaskRepository &tasks() override { return m_tasks; }
    ProjectRepository &projects() override { return m_projects; }
    EventRepository &events() override { return m_events; }
    TimingRepository &timings() override { return m_timings; }
    SortingRepository &sortings() override { return m_sortings; }
    // Made when first asked for: some of them need services that not every caller has.
    FolderRepository &folders() override { return made(m_folders, m_handle, m_clock); }
    ContextRepository &contexts() override { return made(m_contexts, m_handle, m_clock); }
    ChecklistRepository &checklists() override { return made(m_checklists, m_handle); }
    FileFolderRepository &fileFolders() override { return made(m_fileFolders, m_handle, m_clock); }
    ResourceRepository &resources() override { return made(m_resources, m_handle); }
    ServerClock clock() const override { return m_clock; }

private:
    // Members are built in the order declared here, not in that of the initializer list. m_clock
    // has to stay above m_tasks and m_projects, whose constructors take it.
    ServerClock m_clock;
    TaskDataRepository m_tasks;
    ProjectDataRepository m_projects;
    EventDataRepository m_events;
    TimingDataRepository m_timings;
    SortingDataRepository m_sortings;
    // Kept so that the repositories below can still be built after the constructor has ended.
    std::shared_ptr<DataSource> m_handle;
    std::optional<FolderDataRepository> m_folders;
    std::optional<ContextDataRepository> m_contexts;
    std::optional<ChecklistDataRepository> m_checklists;
    std::optional<FileFolderDataRepository> m_fileFolders;
    std::optional<ResourceDataRepository> m_resources;

    // Builds the repository on the first call and returns that same object afterwards. The
    // arguments go in as const references, so m_handle and m_clock are copied, not emptied, and
    // stay usable for the next repository. The returned reference is valid only while this set
    // lives.
    template<typename R, typename... Args> static R &made(std::optional<R> &repository, const Args &...args)
    {
        if (!repository)
            repository.emplace(args...);
        return *repository;
    }
};

DataTransactionRunner::DataTransactionRunner(std::shared_ptr<DataSource> dataSource)
    : m_dataSource(std::move(dataSource))
{ }

// Defined here because deleting through the unique_ptr needs the full HandleRepositories type,
// which the header only declares.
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

// Both parameters are by value, so the frame holds the handle and the action while the action is
// suspended.
QCoro::Task<> DataTransactionRunner::run(std::shared_ptr<DataSource> handle, Action action)
{
    // Lives in this frame until the action has finished with it.
    HandleRepositories repositories(handle);
    // The set is destroyed when this coroutine ends, so an action must not keep references to its
    // repositories. An exception from the action leaves through the returned task.
    co_await action(repositories);
}
