/*
 * Stores a new or edited task with its checklist, attachments and status in one transaction. Files
 * are copied into storage first, under a queue turn, then `write` records everything, and `run`
 * afterwards removes copies that are not needed and announces the change. The steps in `write`
 * depend on their order, as several read the task back from the database. Results leave the
 * transaction through shared objects, and a failure removes the copies already made before it is
 * rethrown to the caller.
 */
#include "features/edit/task/save_task_use_case.h"

#include "core/domain/file_storage/file_storage.h"
#include "core/domain/model/qv_checklist.h"
#include "core/domain/repository/checklist_repository.h"
#include "core/domain/repository/repositories.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/checklist_helper.h"
#include "core/domain/usecases/objects/skip_repetitions_use_case.h"
#include "core/domain/usecases/objects/toggle_object_completion_use_case.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/date_time_ext.h"
#include "core/domain/util/resource_helper.h"
#include "core/domain/util/sync_fields_handler_mixin.h"
#include "core/domain/util/uuid_generator.h"
#include "features/edit/context/object_save_steps.h"
#include "features/lists/common/system_contexts.h"
#include "features/shared/file_drop/file_import_queue.h"
#include "features/shared/file_drop/save_files_usecase.h"

#include <memory>

namespace {

using PreparedFile = SaveFilesUsecase::PreparedFile;

// Filled inside the transaction and read after it. It is shared because the transaction's action
// returns no value.
struct Outcome
{
    // The task as read back after all steps, which may differ from the one built from the request.
    QVTask task;
    bool completed = false;
    // Whether the save wrote checklist rows (added, edited, removed or moved between days).
    bool wroteChecklist = false;
};

// Days are compared by their start, so 9:00 and 17:00 on one date count as the same day. No date
// stays no date.
std::optional<QDateTime> savedDayOf(const std::optional<QDateTime> &date)
{
    return date ? std::optional(DateTimeExt::startOfDay(*date)) : std::nullopt;
}

// The status switch against how the task opened: none, complete, or reopen.
std::optional<ToggleObjectCompletionUseCase> completionCommand(const SaveTaskRequest &request,
                                                               const QVTask &task)
{
    // A new task counts as opened active, so one saved with `isActive` false is completed at once.
    // A task opened in a state other than active or completed yields no command.
    const bool openedOpen = !request.task || request.task->state == QVObjectState::active;
    const bool openedCompleted = request.task && request.task->state == QVObjectState::completed;
    const bool recurring = task.repetition.has_value();
    ToggleObjectCompletionUseCase command;
    command.uuid = task.uuid;
    // The type is set for a one-off task only; for a recurring one the command keeps its default.
    if (!recurring)
        command.type = QVObjectType::task;
    if (openedOpen && !request.isActive)
        command.eventType = QVEventType::completed;
    else if (openedCompleted && request.isActive)
        command.eventType = QVEventType::cancelled; // a recurring task is set active again
    else
        return std::nullopt;
    return command;
}

// Whether it wrote any checklist row.
QCoro::Task<bool> saveChecklistOf(Repositories &tx, SaveTaskRequest request, QString taskUuid, QDateTime now)
{
    // Read again because the earlier steps may have moved the task's dates, and because the stored
    // row carries the internal id needed below.
    const std::optional<QVTask> stored = co_await tx.tasks().getTask(taskUuid);
    if (!stored || !stored->internalId)
        co_return false;
    const bool recurring = stored->repetition.has_value();
    // Stays empty for a one-off task. For a recurring one the checklist's own day wins, then the
    // day the task was opened on, then the stored end.
    std::optional<QDateTime> day;
    if (recurring) {
        if (request.checklistDay)
            day = savedDayOf(request.checklistDay);
        else if (request.openedDayDate)
            day = savedDayOf(request.openedDayDate);
        else
            day = savedDayOf(stored->endDate);
    }
    QList<ChecklistItemData> rows = request.checklists;
    // Rows with a blank title are dropped here, so an editor row left empty is never stored.
    rows.removeIf([](const ChecklistItemData &row) { return row.title.trimmed().isEmpty(); });
    const QList<QVChecklist> items = ChecklistHelper::toChecklists(rows, taskUuid, day, now);
    if (!request.checklistLoaded) {
        // The editor never showed the stored items: store only what was added.
        for (const QVChecklist &item : items)
            co_await tx.checklists().saveChecklist(item);
        co_return !items.isEmpty();
    }
    // Only a change between one-off and recurring moves the checklist between days; another kind,
    // period or count keeps every day's items.
    const bool typeChanged = request.task && request.task->repetition.has_value() != recurring;
    // The day the existing items are filed under. Without a change of kind it equals `day`. A
    // one-off task made recurring had its items under no day, and a recurring task made one-off is
    // looked up by the day of the requested end.
    std::optional<QDateTime> oldTaskDate = day;
    if (typeChanged)
        oldTaskDate = recurring ? std::nullopt : savedDayOf(request.endDate);
    const std::optional<QDateTime> openedDate =
        request.checklistDay ? savedDayOf(request.checklistDay) : savedDayOf(request.openedDayDate);
    co_return co_await ChecklistHelper::saveChecklistsIn(tx, items, request.checklistSortOrder, *stored, day,
                                                         *stored->internalId, oldTaskDate, openedDate,
                                                         typeChanged);
}

// Runs inside the transaction. The arguments are taken by value because the coroutine can outlive
// the call that created it. An exception from any step passes through the transaction to `run`.
QCoro::Task<> write(Repositories &tx, SaveTaskRequest request, QList<PreparedFile> files,
                    std::shared_ptr<Outcome> outcome, std::shared_ptr<QList<QString>> unusedCopies)
{
    // One moment is used for all records of this save, so their dates agree.
    const QDateTime now = co_await tx.clock().now();
    const std::optional<QVTask> &edited = request.task;
    const QString title = request.title.trimmed();
    const std::optional<QString> memo = object_save_steps::trimmedMemo(request.memo);
    // A task always lies in a project: without one chosen, in the inbox.
    const std::optional<QString> parent = object_save_steps::storedParent(request.parentUuid)
                                              .value_or(QString::fromUtf16(SystemContexts::inboxUuid));
    // A context is linked once, however often the editor listed it.
    QStringList contexts = request.contextUuids;
    contexts.removeDuplicates();

    SyncFields changed;
    bool writesTask = true;
    if (edited) {
        // The editor worked on an earlier copy. If the task has since been deleted or has changed
        // state, the save stops before writing anything.
        const std::optional<QVTask> current = co_await tx.tasks().getTask(edited->uuid);
        if (!current || current->state != edited->state)
            throw EditedTaskChangedException(
                QStringLiteral("The edited task was deleted or changed its state"));
        // The completion date is the status step's to change, never the fields'.
        changed = SyncFieldsHandlerMixin::prepareSyncFieldsFor(*edited,
                                                               { .title = title,
                                                                 .memo = memo,
                                                                 .parent = parent,
                                                                 .favorite = request.isFavorite,
                                                                 .startDate = request.startDate,
                                                                 .endDate = request.endDate,
                                                                 .completionDate = edited->completionDate,
                                                                 .contexts = contexts,
                                                                 .repetition = request.repetition });
        // Rewriting an unchanged record the server knows would upload it whole over other edits.
        const bool tracked = edited->isSynced || !edited->syncFields.isEmpty();
        // A synced task with no differences is not written. A task that is neither synced nor has
        // recorded fields is written even without differences, since `tracked` is false for it.
        writesTask = !(tracked && changed.isEmpty());
    }

    QVTask task;
    // Starting from the edited copy keeps fields the request does not carry, such as the uuid and
    // the creation date.
    if (edited) {
        task = *edited;
    } else {
        task.imageId = 1;
        task.objectStatus = QVObjectStatus::defaultStatus;
        task.shareType = QVShareType::personal;
        task.state = QVObjectState::active;
        task.isFavorite = false;
        task.uuid = newUuidV4();
        task.creationDate = now;
    }
    // When the write is left out, `task` keeps its opened values, and the later steps still use
    // its uuid and repetition.
    if (writesTask) {
        task.title = title;
        task.memo = memo;
        task.parentUuid = parent;
        task.isFavorite = request.isFavorite;
        task.startDate = request.startDate;
        task.endDate = request.endDate;
        task.repetition = request.repetition;
        task.contextUuids = contexts;
        task.changedDate = now;
        task.isSynced = false;
        // Empty for a new task, because no comparison was made: it has no record of single changed
        // fields.
        task.syncFields = changed;
    }

    // Skipped up to the start of the new end's day: that day's own occurrence stays open. The walk
    // reads the stored task, with its old end and rule.
    if (edited && edited->repetition && edited->endDate && request.endDate &&
        DateTimeExt::startOfDay(*request.endDate) > DateTimeExt::startOfDay(*edited->endDate))
        co_await SkipRepetitionsUseCase::skipIn(tx, task.uuid, DateTimeExt::startOfDay(*request.endDate));

    // Comes after the skip, which needs the old row, and before the status step, which for a new
    // task needs a row to work on.
    if (writesTask)
        task.internalId = co_await tx.tasks().saveTask(task);

    // Without a command `completed` stays false, so no completion is reported later.
    if (const std::optional<ToggleObjectCompletionUseCase> command = completionCommand(request, task))
        outcome->completed = co_await command->callIn(tx);

    outcome->wroteChecklist = co_await saveChecklistOf(tx, request, task.uuid, now);

    for (const PreparedFile &file : std::as_const(files)) {
        // `recordIn` sets this flag through the shared pointer when the copied file is not needed.
        // Its name is noted for removal after the commit, since the database work could still
        // fail.
        auto unused = std::make_shared<bool>(false);
        const qint64 resourceId = co_await SaveFilesUsecase::recordIn(tx, file, now, unused);
        if (*unused)
            unusedCopies->append(*file.storedName);
        co_await ResourceHelper::attachResourceIn(tx, resourceId, task.uuid);
    }
    for (const QVResource &resource : std::as_const(request.linkedResources)) {
        // Linking works by internal id, so an attachment without one ends the whole save rather
        // than being passed over.
        if (!resource.internalId)
            throw UnstoredObjectException(QStringLiteral("The attachment is not stored"));
        co_await ResourceHelper::attachResourceIn(tx, *resource.internalId, task.uuid);
    }
    for (const QVResource &resource : std::as_const(request.unlinkedResources)) {
        if (!resource.internalId)
            throw UnstoredObjectException(QStringLiteral("The attachment is not stored"));
        co_await ResourceHelper::detachResourceIn(tx, *resource.internalId, QVObjectType::task, task.uuid,
                                                  std::nullopt);
    }

    // Read back because the status, checklist and attachment steps may have changed the row since
    // `task` was built.
    std::optional<QVTask> saved = co_await tx.tasks().getTask(task.uuid);
    // As with the file import, a task never sent and without recorded fields stays so: it is sent
    // whole, attachments included, and names recorded by the links would make it a partial record.
    const bool sentWhole = !task.isSynced && task.syncFields.isEmpty();
    // `sentWhole` is judged from `task` as it was before the links, while the fields to clear are
    // those found in the row now.
    if (saved && sentWhole && !saved->syncFields.isEmpty()) {
        saved->syncFields.clear();
        saved->internalId = co_await tx.tasks().saveTask(*saved);
    }
    // Falls back to the built task if the row can no longer be read.
    outcome->task = saved.value_or(task);
}

QCoro::Task<> removeCopies(std::shared_ptr<FileStorage> storage, QList<QString> names)
{
    for (const QString &name : std::as_const(names)) {
        PlatformFileData copy;
        copy.fileName = name;
        co_await storage->removeFromStorage(copy);
    }
}

// Both arguments are held by value, so the coroutine does not depend on the object that started
// it.
QCoro::Task<SaveTaskUseCase::Result> run(SaveTaskUseCase::Dependencies services, SaveTaskRequest request)
{
    const std::shared_ptr<TransactionRunner> transactions = services.commands.transactions;
    const std::shared_ptr<FileStorage> storage = services.files.storage;
    // The list sets the order in which files are prepared and recorded, and gives each group its
    // resource type.
    const QList<std::pair<QList<PlatformFileData>, QVResourceType>> kinds = {
        { request.newFiles, QVResourceType::file },
        { request.newAudioNotes, QVResourceType::audio },
        { request.newImages, QVResourceType::image },
        { request.newVideos, QVResourceType::video },
    };
    bool importing = false;
    for (const auto &[files, type] : kinds)
        importing = importing || !files.isEmpty();

    auto outcome = std::make_shared<Outcome>();
    auto unusedCopies = std::make_shared<QList<QString>>();
    // Names every copy made so far, so that a failure partway through the files can still undo
    // them. `unusedCopies` holds only those that turned out not to be needed in a save that
    // succeeded.
    QList<QString> copies;
    // A coroutine cannot `co_await` inside a `catch` block, so the exception is kept and the
    // clean-up is done after it.
    std::exception_ptr failure;
    {
        // Held until the records are committed, so no other import takes the same new content.
        std::optional<FileImportQueue::Turn> turn;
        // A save without new files takes no turn and does not wait for running imports.
        if (importing) {
            turn.emplace(co_await services.files.queue->turn());
        }
        try {
            QList<PreparedFile> prepared;
            if (importing) {
                FileImportDependencies fileServices = services.files;
                // File preparation gets the same transaction runner as the save itself.
                fileServices.transactions = transactions;
                const QDateTime copiedAt = co_await transactions->repositories().clock().now();
                for (const auto &[files, type] : kinds) {
                    for (const PlatformFileData &file : files) {
                        const std::optional<PreparedFile> one =
                            co_await SaveFilesUsecase::prepareFile(fileServices, file, type, copiedAt);
                        if (!one)
                            continue; // unreadable files are left out, as the import does
                        // Noted as soon as the copy exists, before the next file can throw.
                        if (one->storedName)
                            copies.append(*one->storedName);
                        prepared.append(*one);
                    }
                }
            }
            // The lambda is not a coroutine: it passes its captures on to `write`, which keeps its
            // own copies.
            co_await transactions->transaction(
                TransactionRunner::Action([request, prepared, outcome, unusedCopies](Repositories &tx) {
                    return write(tx, request, prepared, outcome, unusedCopies);
                }));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The turn has ended with the block above, so other imports do not wait for this clean-up.
    if (failure) {
        if (storage)
            co_await removeCopies(storage, copies);
        std::rethrow_exception(failure);
    }

    if (storage) {
        // The task is saved by now: a file that cannot be removed only takes space.
        try {
            co_await removeCopies(storage, *unusedCopies);
            for (const PlatformFileData &temporary : std::as_const(request.temporaryFiles))
                co_await storage->removeFromStorage(temporary);
        } catch (const std::exception &error) {
            qWarning("A file left over by the task save could not be removed: %s", error.what());
        }
    }
    // Sent only after the commit, so listeners that read the database find the new rows.
    DataChange change(QVObjectType::task, outcome->task.uuid);
    // The checklist and attachment rows the save wrote or removed are not listed one by one.
    if (outcome->wroteChecklist)
        change.markMany(QVObjectType::checklist);
    // Depends on files having been asked for, so it is marked even if all of them were unreadable
    // and left out.
    if (importing)
        change.markMany(QVObjectType::resource);
    services.commands.changes->notify(change);
    if (outcome->completed)
        services.commands.usageEvent(AnalyticsEventType::taskCompletion);
    co_return SaveTaskUseCase::Result { outcome->task, outcome->completed };
}

} // namespace

SaveTaskUseCase::SaveTaskUseCase(Dependencies services, SaveTaskRequest request)
    : m_services(std::move(services))
    , m_request(std::move(request))
{ }

// Passes copies of both members, so the returned task stays valid after this object is destroyed.
QCoro::Task<SaveTaskUseCase::Result> SaveTaskUseCase::call() const
{
    return run(m_services, m_request);
}
