/*
 * Generates a repeatable mix of saves and carries them out through the repositories and use cases,
 * reporting each on the standard output. For every save run() lets choose() pick an operation that
 * fits the model, announces it, has perform() wait until it is done, reports the commit and only
 * then updates the model. The constructor must come first, since it registers the services that
 * the use cases look up in the global ServiceLocator. The model holds just what this stream has
 * saved, so objects left in the file by earlier children are never picked.
 */
#include "save_stream.h"

#include "core/data/analytics/analytics_manager.h"
#include "core/data/datasource/data_source.h"
#include "core/data/repository/checklist_data_repository.h"
#include "core/data/repository/context_data_repository.h"
#include "core/data/repository/data_transaction_runner.h"
#include "core/data/repository/project_data_repository.h"
#include "core/data/repository/resource_data_repository.h"
#include "core/data/repository/sorting_data_repository.h"
#include "core/data/repository/task_data_repository.h"
#include "core/data/settings/test_app_settings.h"
#include "core/data/sync/qv_unsecure_sync_config.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/usecases/objects/toggle_object_completion_use_case.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/resource_helper.h"
#include "crash_model.h"
#include "internal/object_status_wiring.h"
#include "internal/service_locator.h"
#include "support/test_support.h"

#include <QtCore/QRandomGenerator>

#include <unistd.h>

namespace crash {

void writeLine(const QByteArray &line)
{
    const QByteArray text = line + '\n';
    qsizetype written = 0;
    // write() may take only part of the text, so the loop goes on from the first byte not yet
    // written.
    while (written < text.size()) {
        const ssize_t result =
            ::write(STDOUT_FILENO, text.constData() + written, size_t(text.size() - written));
        if (result <= 0)
            return;
        written += result;
    }
}

struct SaveStream::Private
{
    std::shared_ptr<DataSource> source;
    QRandomGenerator random;
    QString prefix;
    int next = 0;
    CrashModel model;
    std::shared_ptr<TaskDataRepository> tasks;
    std::shared_ptr<ProjectDataRepository> projects;
    std::shared_ptr<ContextDataRepository> contexts;
    std::shared_ptr<ChecklistDataRepository> checklists;
    std::shared_ptr<ResourceDataRepository> resources;
    std::shared_ptr<SortingDataRepository> sortings;

    // Counts across all kinds, so no two objects of a stream share a uuid: seed 7 gives r7-0, r7-1
    // and so on. Streams on the same file need different seeds to keep their objects apart.
    QString newUuid() { return QStringLiteral("%1%2").arg(prefix).arg(next++); }
    // The list must not be empty; choose() makes sure of that before it calls this.
    template<typename T> QString pick(const QList<T> &list)
    {
        return list.at(int(random.bounded(quint32(list.size()))));
    }
    CrashOp choose();
    void perform(const CrashOp &op);
};

SaveStream::SaveStream(std::shared_ptr<DataSource> source, quint32 seed)
    : d(std::make_unique<Private>())
{
    d->source = source;
    // The seed fixes the sequence of operations and, through the prefix, the uuids, so a failing
    // child can be run again with the same saves.
    d->random.seed(seed);
    d->prefix = QStringLiteral("r%1-").arg(seed);
    // The use cases find their services here, as in the program.
    ServiceLocator &locator = ServiceLocator::instance();
    auto config = std::make_shared<QVUnsecureSyncConfig>(source);
    locator.registerSingleton<DataSource>(source);
    locator.registerSingleton<SyncConfig>(config);
    locator.registerSingleton<TransactionRunner>(std::make_shared<DataTransactionRunner>(source));
    d->tasks = std::make_shared<TaskDataRepository>(source);
    d->projects = std::make_shared<ProjectDataRepository>(source);
    d->contexts = std::make_shared<ContextDataRepository>(source);
    d->checklists = std::make_shared<ChecklistDataRepository>(source);
    d->resources = std::make_shared<ResourceDataRepository>(source);
    d->sortings = std::make_shared<SortingDataRepository>(source);
    locator.registerSingleton<TaskRepository>(d->tasks);
    locator.registerSingleton<ProjectRepository>(d->projects);
    locator.registerSingleton<ResourceRepository>(d->resources);
    locator.registerSingleton<DataChangeNotifier>(std::make_shared<DataChangeNotifier>());
    auto settings = std::make_shared<TestAppSettings>();
    locator.registerSingleton<AppSettings>(settings);
    locator.registerSingleton<AnalyticsManager>(
        std::make_shared<AnalyticsManager>(settings, config, QString()));
}

SaveStream::~SaveStream() = default;

// Draws operations by weight, falling back to creating whatever a later kind would need. Past the
// first three branches there are at least two contexts, one active project and one active task, so
// the picks below have something to choose from.
CrashOp SaveStream::Private::choose()
{
    const QStringList liveProjects = model.activeProjects();
    const QStringList liveTasks = model.activeTasks();
    const QStringList lone = model.loneAttachments();
    CrashOp op;
    for (;;) {
        // Each bound is the running total of the weights: a roll of 50 is not below 45 but below
        // 55, so it adds a checklist item, which has a weight of 10 in 100. In a new stream the
        // first two operations are contexts whatever the roll.
        const quint32 roll = random.bounded(100u);
        if (roll < 8 || model.contexts().size() < 2) {
            op = CrashOp { CrashOp::context, newUuid(), {}, {} };
        } else if (roll < 20 || liveProjects.isEmpty()) {
            op = CrashOp { CrashOp::project, newUuid(), {}, {} };
        } else if (roll < 45 || liveTasks.isEmpty()) {
            QStringList chosen;
            // Each context is taken with a chance of one in three, so a task may also have none.
            for (const QString &context : model.contexts())
                if (random.bounded(3u) == 0)
                    chosen.append(context);
            op = CrashOp { CrashOp::task, newUuid(), pick(liveProjects), chosen };
        } else if (roll < 55) {
            op = CrashOp { CrashOp::checklist, newUuid(), pick(liveTasks), {} };
        } else if (roll < 61) {
            op = CrashOp { CrashOp::resource, newUuid(), {}, {} };
        } else if (roll < 67) {
            // With nothing to link, a new roll is made. The model has not changed, but another
            // roll can land on a kind that is possible.
            if (lone.isEmpty())
                continue;
            op = CrashOp { CrashOp::attach, pick(lone), pick(liveTasks), {} };
        } else if (roll < 74) {
            op = CrashOp { CrashOp::synced, pick(liveTasks), {}, {} };
        } else if (roll < 82) {
            op = CrashOp { CrashOp::complete, pick(liveTasks), {}, {} };
        } else if (roll < 86) {
            op = CrashOp { CrashOp::completeProject, pick(liveProjects), {}, {} };
        } else if (roll < 90) {
            op = CrashOp { CrashOp::deleteProject, pick(liveProjects), {}, {} };
        } else {
            const QString project = pick(liveProjects);
            QStringList order = model.tasksOf(project);
            // A Fisher-Yates shuffle: with three tasks, position 2 is swapped with one of 0 to 2,
            // then position 1 with one of 0 to 1, which makes each order about equally likely.
            for (qsizetype i = order.size() - 1; i > 0; --i)
                order.swapItemsAt(i, qsizetype(random.bounded(quint32(i + 1))));
            if (order.isEmpty())
                continue;
            op = CrashOp { CrashOp::order, project, {}, order };
        }
        return op;
    }
}

// Each save is awaited to its end, because run() reports it as committed as soon as this returns.
// The operation must come from choose(): attaching and deleting read the object back and use it
// without a check, relying on its earlier save.
void SaveStream::Private::perform(const CrashOp &op)
{
    using testing_support::await;
    // Cut to whole seconds: a save at 12:00:05.730 is dated 12:00:05.000.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    switch (op.kind) {
    case CrashOp::context: {
        QVContext context;
        context.uuid = op.a;
        context.title = op.a;
        context.creationDate = now;
        await(contexts->saveContext(context));
        break;
    }
    case CrashOp::project: {
        QVProject project;
        project.uuid = op.a;
        project.title = op.a;
        project.creationDate = now;
        await(projects->saveProject(project, std::nullopt));
        break;
    }
    case CrashOp::task: {
        QVTask task;
        task.uuid = op.a;
        task.title = op.a;
        task.parentUuid = op.b;
        task.contextUuids = op.list;
        task.creationDate = now;
        await(tasks->saveTask(task));
        break;
    }
    case CrashOp::checklist: {
        QVChecklist item;
        item.uuid = op.a;
        item.title = op.a;
        item.parentUuid = op.b;
        item.creationDate = now;
        item.changedDate = now;
        await(checklists->saveChecklist(item));
        break;
    }
    case CrashOp::resource: {
        QVResource resource(
            QVResourceType::text, now,
            QStringLiteral(R"({"fileName":"%1.txt","originalFileName":"a.txt","fileSize":3})").arg(op.a),
            std::nullopt);
        resource.uuid = op.a;
        resource.changedDate = now;
        await(resources->saveResource(resource));
        break;
    }
    case CrashOp::attach: {
        const std::optional<QVResource> resource = await(resources->getResource(op.a));
        await(ResourceHelper(locate<TransactionRunner>()).attachResource(*resource, op.b));
        break;
    }
    case CrashOp::synced:
        // Sets the flag directly in the data source to stand for a finished sync, as no service is
        // contacted here.
        await(source->setSyncFlag(true, QVObjectType::task, { op.a }));
        break;
    case CrashOp::complete:
        // Goes through the use case and not a plain saveTask(), so that the kill can also hit the
        // steps the use case takes.
        await(ToggleObjectCompletionUseCase::usingUuid(false, false, QVObjectType::task, op.a)
                  .call(ObjectStatusWiring::commandServices()));
        break;
    case CrashOp::completeProject:
        await(ToggleObjectCompletionUseCase::usingUuid(false, false, QVObjectType::project, op.a)
                  .call(ObjectStatusWiring::commandServices()));
        break;
    case CrashOp::deleteProject: {
        // The stored project is loaded and only its state changed, so its other fields are written
        // back as they were. The tasks are not touched here, yet the model expects them to be
        // deleted with the project in this one save.
        std::optional<QVProject> project = await(projects->getProject(op.a));
        project->state = QVObjectState::deleted;
        await(projects->saveProject(*project, std::nullopt));
        break;
    }
    case CrashOp::order: {
        QVSorting sorting;
        // An order saved earlier is loaded and overwritten, which keeps the fields not set below;
        // the first order of a project starts from a blank record.
        if (const std::optional<QVSorting> stored =
                await(sortings->getSorting(op.a, QVSortingListType::project)))
            sorting = *stored;
        sorting.listType = QVSortingListType::project;
        sorting.listId = op.a;
        sorting.type = QVSortingType::manually;
        sorting.listItems = op.list;
        sorting.isSynced = false;
        sorting.state = QVObjectState::active;
        sorting.changedDate = now;
        await(sortings->saveSorting(sorting));
        break;
    }
    }
}

// The report lines frame the save. A kill after the commit but before "C" leaves a save that is in
// the file yet was never reported, so whoever reads the lines must accept the last announced save
// as either present or absent. The numbers start from 0 in each call.
void SaveStream::run(int count, const std::function<void()> &afterEach)
{
    for (int i = 0; i < count; ++i) {
        const CrashOp op = d->choose();
        // The third save of seed 7 could read "B 2 project r7-2 - -". It must be out before the
        // save starts, or a kill could leave a change in the file that no line names.
        writeLine("B " + QByteArray::number(i) + ' ' + op.toLine().toUtf8());
        d->perform(op);
        writeLine("C " + QByteArray::number(i));
        // Updated after the commit, so the next choose() can build on this object, for example by
        // adding a task to a project just created.
        d->model.apply(op);
        if (afterEach)
            afterEach();
    }
}

} // namespace crash
