/*
 * Turns the editor's values into a stored project and tells listeners about it. Both entry points
 * share `write`, which normalises the values, works out which fields changed, and then either
 * returns the project untouched or saves it. `call` wraps that in a transaction and announces the
 * result afterwards. `writeIn` joins a transaction the caller already has, so the caller must call
 * `announce` itself once that has committed.
 */
#include "features/edit/project/save_project_use_case.h"

#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/repositories.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/sync_fields_handler_mixin.h"
#include "core/domain/util/uuid_generator.h"
#include "features/edit/context/object_save_steps.h"

namespace {

// Takes the values by copy because the coroutine can suspend; `tx` is a reference and has to stay
// valid until the task completes.
QCoro::Task<QVProject> write(Repositories &tx, SaveProjectUseCase::Values values)
{
    std::optional<QDateTime> startDate = values.startDate;
    // The end date wins: a start of 12 May with an end of 10 May is stored as 10 May for both. If
    // either date is missing, nothing is adjusted.
    if (startDate && values.endDate && *startDate > *values.endDate)
        startDate = values.endDate;
    const QVObjectState state = values.isActive ? QVObjectState::active : QVObjectState::completed;
    const auto completionNow = [&]() -> std::optional<QDateTime> {
        if (values.isActive)
            return std::nullopt;
        return DateTimeExt::nowWithoutMilliseconds();
    };
    std::optional<QDateTime> completionDate;
    // An unchanged state keeps the stored completion date: a project completed on 3 May and
    // retitled on 9 May stays at 3 May. A new project or a changed state takes the current time
    // when completed and none when active.
    if (values.project && values.project->state == state)
        completionDate = values.project->completionDate;
    else
        completionDate = completionNow();
    const std::optional<QString> parent = object_save_steps::storedParent(values.parentUuid);
    // A context is linked once, however often the editor listed it.
    QStringList contexts = values.contextUuids;
    contexts.removeDuplicates();

    SyncFields changed;
    // The comparison receives the adjusted start date, the stored form of the parent and the
    // contexts without duplicates, the same values that are written below. For a new project there
    // is nothing to compare and `changed` stays empty.
    if (values.project)
        changed = SyncFieldsHandlerMixin::prepareSyncFieldsFor(*values.project,
                                                               { .title = values.title,
                                                                 .memo = values.memo,
                                                                 .parent = parent,
                                                                 .favorite = values.isFavorite,
                                                                 .startDate = startDate,
                                                                 .endDate = values.endDate,
                                                                 .completionDate = completionDate,
                                                                 .contexts = contexts,
                                                                 .iconId = values.iconId,
                                                                 .state = state });
    if (values.project) {
        // A project that is neither synced nor has recorded changes does not take this early
        // return, so it is written even when no field differs.
        const QVProject &before = *values.project;
        // Writing an unchanged tracked project again would upload a stale whole record.
        if ((before.isSynced || !before.syncFields.isEmpty()) && changed.isEmpty())
            co_return before;
    }

    // One reading serves both dates, so a new project has equal creation and changed dates.
    const QDateTime now = co_await tx.clock().now();
    QVProject project;
    if (values.project) {
        // Starting from the existing record preserves what the editor does not hold, such as the
        // uuid and the creation date.
        project = *values.project;
    } else {
        project.objectStatus = QVObjectStatus::defaultStatus;
        project.uuid = newUuidV4();
        project.creationDate = now;
    }
    project.title = values.title.trimmed();
    project.memo = object_save_steps::trimmedMemo(values.memo);
    project.parentUuid = parent;
    project.isFavorite = values.isFavorite;
    project.startDate = startDate;
    project.endDate = values.endDate;
    project.completionDate = completionDate;
    project.contextUuids = contexts;
    project.state = state;
    project.iconId = values.iconId;
    project.changedDate = now;
    project.isSynced = false;
    project.syncFields = changed;
    // The id given by the repository goes into the returned copy, so the caller gets the record
    // with its storage id.
    project.internalId = co_await tx.projects().saveProject(project);
    co_return project;
}

// A new project is reported as created even if it is already completed. An existing one counts as
// completed whenever its saved state is completed; other saves still notify, with the event
// `none`.
void announceSave(DataChangeNotifier &changes, bool isNew, const QVProject &saved)
{
    EventType event = EventType::none;
    if (isNew)
        event = EventType::createProject;
    else if (saved.state == QVObjectState::completed)
        event = EventType::completedProject;
    changes.notify(DataChange(QVObjectType::project, saved.uuid, event));
}

} // namespace

SaveProjectUseCase::SaveProjectUseCase(ObjectCommandDependencies commands, Values values)
    : m_commands(std::move(commands))
    , m_values(std::move(values))
{ }

QCoro::Task<QVProject> SaveProjectUseCase::writeIn(Repositories &tx) const
{
    return write(tx, m_values);
}

void SaveProjectUseCase::announce(const QVProject &saved) const
{
    announceSave(*m_commands.changes, !m_values.project, saved);
}

QCoro::Task<QVProject> SaveProjectUseCase::call() const
{
    // Local copies are taken before the first wait, so the running save does not depend on this
    // object staying alive.
    const ObjectCommandDependencies commands = m_commands;
    const Values values = m_values;
    QVProject saved = co_await commands.transactions->transaction<QVProject>(
        TransactionRunner::Function<QVProject>([values](Repositories &tx) { return write(tx, values); }));
    // Reached only after the transaction has finished; if it throws, nothing is announced.
    announceSave(*commands.changes, !values.project, saved);
    co_return saved;
}
