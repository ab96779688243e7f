/*
 * Copies files into the attachment store, saves a record for new content and links the records to
 * a task. exec takes a turn in the import queue and passes the files one by one to importOne,
 * which calls prepareFile, saves or looks up the record and then calls linkToTask. prepareFile and
 * recordIn offer the copy and record steps to callers with their own transaction, and take no turn
 * themselves. PreparedFile carries the result between the steps: an empty storedName means the
 * content was known and its copy is already removed.
 */
#include "features/shared/file_drop/save_files_usecase.h"

#include "core/domain/file_storage/file_storage.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/changed_fields.h"
#include "features/shared/file_drop/file_import_queue.h"

namespace {

// Counted in UTF-8 bytes, not in QChars: 200 letters of two bytes each take 400 bytes and are too
// long.
constexpr int maxStoredNameBytes = 255;

// Cuts `text` to at most `bytes` UTF-8 bytes without splitting a character.
QString cutToUtf8(const QString &text, qsizetype bytes)
{
    QString result;
    qsizetype used = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is one character in two QChars and is measured as a unit: with 3 bytes
        // left, a 4-byte emoji is left out whole and the text ends there.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString piece = text.mid(i, length);
        const qsizetype pieceBytes = piece.toUtf8().size();
        if (used + pieceBytes > bytes)
            break;
        result += piece;
        used += pieceBytes;
        i += length;
    }
    return result;
}

// Links the attachment to the task unless it is linked already, and marks the task changed.
QCoro::Task<> linkIn(Repositories &tx, qint64 resourceId, QString taskUuid)
{
    // exec looked the task up before the copies were made; it may have been deleted since, so it
    // is read again inside the transaction.
    std::optional<QVTask> task = co_await tx.tasks().getTask(taskUuid);
    if (!task || !task->internalId)
        throw ParentTaskNotFoundException(QStringLiteral("The task %1 does not exist").arg(taskUuid));
    const qint64 taskId = *task->internalId;
    // When the link is already there, the task is not touched either, so importing the same file
    // twice causes no needless sync.
    const auto links = co_await tx.resources().getParentIdsByResource(resourceId);
    for (const auto &[objectId, objectType] : links) {
        if (objectId == taskId && objectType == QVObjectType::task)
            co_return;
    }
    co_await tx.resources().saveResourceRelation(taskId, QVObjectType::task, resourceId);
    // A task never synchronised and without recorded fields is sent whole anyway.
    if (!task->isSynced && task->syncFields.isEmpty())
        co_return;
    task->changedDate = co_await tx.clock().now();
    recordChangedFields(*task, { field_names::resources });
    task->isSynced = false;
    co_await tx.tasks().saveTask(*task);
}

// The record of a prepared file's new copy; it takes the row and creation date of `existing`.
QVResource recordOf(const SaveFilesUsecase::PreparedFile &file, const QDateTime &now,
                    std::optional<QString> folderUuid, const std::optional<QVResource> &existing)
{
    // storedName is dereferenced unchecked, so this may be called only for a file whose copy was
    // kept.
    QVResource resource(
        file.type, existing ? existing->creationDate : now,
        QVFileResource::encodeMetaData(SaveFilesUsecase::shownName(file.source), *file.storedName, file.size),
        std::move(folderUuid));
    if (existing)
        resource.internalId = existing->internalId;
    // The digest serves as the uuid, so a lookup by digest finds the same content whatever the
    // file is called.
    resource.uuid = file.digest;
    resource.state = QVObjectState::active;
    resource.changedDate = now;
    resource.isSynced = false;
    return resource;
}

void report(const FileImportDependencies &services, FileImportProgress progress)
{
    if (services.onProgress)
        services.onProgress(progress);
}

} // namespace

SaveFilesUsecase::SaveFilesUsecase(FileImportDependencies services)
    : m_services(std::move(services))
{ }

QVResourceType SaveFilesUsecase::resourceTypeOf(AttachedFileType type)
{
    switch (type) {
    case AttachedFileType::audio:
        return QVResourceType::audio;
    case AttachedFileType::image:
        return QVResourceType::image;
    case AttachedFileType::video:
        return QVResourceType::video;
    case AttachedFileType::file:
        break;
    }
    return QVResourceType::file;
}

QString SaveFilesUsecase::shownName(const PlatformFileData &file)
{
    if (file.displayFileName)
        return *file.displayFileName;
    QString name = file.fileName;
    return name.replace(QLatin1Char('&'), QLatin1Char('_'));
}

QString SaveFilesUsecase::storedNameFor(const QDateTime &now, const QString &fileName)
{
    QString name = fileName;
    for (const QChar unsafe : { QChar(u'&'), QChar(u'/'), QChar(u'\\'), QChar(u'\0') })
        name.replace(unsafe, QLatin1Char('_'));
    // The integer division drops the milliseconds: 1700000000999 ms gives the prefix
    // "1700000000_".
    const QString prefix = QString::number(now.toMSecsSinceEpoch() / 1000) + QLatin1Char('_');
    const QString whole = prefix + name;
    if (whole.toUtf8().size() <= maxStoredNameBytes)
        return whole;
    // A prefix of ten digits and "_" takes 11 bytes, which leaves 244 for the name.
    const qsizetype budget = maxStoredNameBytes - prefix.toUtf8().size();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place starts no extension, so ".profile" is all stem; of "a.tar.gz" only
    // ".gz" counts as the extension.
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    const qsizetype extensionBytes = extension.toUtf8().size();
    // An extension that leaves no room for a stem is cut like the rest of the name.
    if (extension.isEmpty() || extensionBytes >= budget)
        return prefix + cutToUtf8(name, budget);
    // With a budget of 244 and ".pdf", the stem gets at most 240 bytes: 11 + 240 + 4 = 255.
    return prefix + cutToUtf8(name.left(dot), budget - extensionBytes) + extension;
}

QCoro::Task<> SaveFilesUsecase::exec()
{
    if (files.isEmpty())
        co_return;
    // Held in the coroutine frame until exec ends, also by an exception; its destructor then lets
    // the next import start. It must be taken before the first digest lookup, so that no other
    // queued import saves the same content between lookup and save.
    const FileImportQueue::Turn turn = co_await m_services.queue->turn();

    std::optional<QString> taskUuid;
    if (parentUuid && parentType == QVObjectType::task) {
        // Checked before the first copy, so a vanished task never leaves unlinked copies behind.
        if (!co_await m_services.transactions->repositories().tasks().getTask(*parentUuid))
            throw ParentTaskNotFoundException(QStringLiteral("The task %1 does not exist").arg(*parentUuid));
        taskUuid = parentUuid;
    }
    const QVResourceType type = resourceTypeOf(fileType);
    // A copy, so that assigning the public field while exec is suspended cannot change the list
    // under the loop.
    const QList<PlatformFileData> toImport = files;
    const FileImportDependencies services = m_services;
    for (int index = 0; index < toImport.size(); ++index) {
        report(services, { index, int(toImport.size()), toImport.at(index).fileName, false });
        co_await importOne(toImport.at(index), type, taskUuid);
    }
    // The closing report has an index equal to the count and no name: three files give 0, 1, 2 and
    // then 3 with finished set. It is not sent when a file throws.
    report(services, { int(toImport.size()), int(toImport.size()), {}, true });
}

QCoro::Task<> SaveFilesUsecase::importOne(PlatformFileData file, QVResourceType type,
                                          std::optional<QString> taskUuid)
{
    Repositories &repositories = m_services.transactions->repositories();
    const QDateTime now = co_await repositories.clock().now();
    const std::optional<PreparedFile> prepared = co_await prepareFile(m_services, file, type, now);
    if (!prepared)
        co_return;

    qint64 resourceId = 0;
    // Known content needs only its row id for the link. fileFolderUuid is not applied here, so the
    // record stays in the folder it has.
    if (!prepared->storedName) {
        const std::optional<QVResource> existing =
            co_await repositories.resources().getResource(prepared->digest);
        if (!existing || !existing->internalId)
            co_return;
        resourceId = *existing->internalId;
    } else {
        // C++ allows no co_await inside a catch block, so the exception is kept here and the copy
        // removed after the block.
        std::exception_ptr failure;
        try {
            // A deleted record of the same content is revived in its row.
            const std::optional<QVResource> existing =
                co_await repositories.resources().getResource(prepared->digest);
            resourceId = co_await repositories.resources().saveResource(
                recordOf(*prepared, now, fileFolderUuid, existing));
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // The copy has a fresh name nobody refers to: without its record it would only take space.
            PlatformFileData copy;
            copy.fileName = *prepared->storedName;
            co_await m_services.storage->removeFromStorage(copy);
            std::rethrow_exception(failure);
        }
    }
    // New, revived and known content all arrive here with a row id and are linked in the same way.
    if (taskUuid)
        co_await linkToTask(resourceId, *taskUuid);
}

QCoro::Task<> SaveFilesUsecase::linkToTask(qint64 resourceId, QString taskUuid)
{
    // linkIn takes the id and the uuid by value, so they live in its own coroutine frame and do
    // not depend on the captures of this lambda.
    co_await m_services.transactions->transaction(
        [resourceId, taskUuid](Repositories &tx) { return linkIn(tx, resourceId, taskUuid); });
}

QCoro::Task<std::optional<SaveFilesUsecase::PreparedFile>>
SaveFilesUsecase::prepareFile(FileImportDependencies services, PlatformFileData file, QVResourceType type,
                              QDateTime now)
{
    // Digested while copied, so the file is read once; known content then loses its copy again.
    const std::optional<FileStorage::ImportedFile> imported =
        co_await services.storage->importToStorage(file.copyWith(storedNameFor(now, file.fileName)));
    if (!imported) // no file there
        co_return std::nullopt;
    PreparedFile prepared { file, type, imported->sha256, imported->storedName, imported->size };
    std::exception_ptr failure;
    try {
        const std::optional<QVResource> existing =
            co_await services.transactions->repositories().resources().getResource(prepared.digest);
        // A deleted record counts as unknown content: the copy is kept, because reviving the
        // record needs it.
        if (existing && existing->state != QVObjectState::deleted)
            prepared.storedName.reset();
    } catch (...) {
        failure = std::current_exception();
    }
    // One cleanup serves both cases, known content and a failed lookup. It uses the name in
    // imported, since the one in prepared may have been reset.
    if (failure || !prepared.storedName) {
        PlatformFileData copy;
        copy.fileName = imported->storedName;
        co_await services.storage->removeFromStorage(copy);
        if (failure)
            std::rethrow_exception(failure);
    }
    co_return prepared;
}

QCoro::Task<qint64> SaveFilesUsecase::recordIn(Repositories &tx, PreparedFile file, QDateTime now,
                                               std::shared_ptr<bool> copyUnused)
{
    // Looked up again because the content may have been stored or deleted between prepareFile and
    // this transaction.
    const std::optional<QVResource> existing = co_await tx.resources().getResource(file.digest);
    if (existing && existing->state != QVObjectState::deleted) {
        // True only if prepareFile kept a copy. The copy is not removed here; the flag leaves that
        // to the caller.
        if (copyUnused)
            *copyUnused = file.storedName.has_value();
        co_return *existing->internalId;
    }
    if (!file.storedName) // recorded when prepared, deleted since: the stored copy is gone with it
        throw QVException(QStringLiteral("The attachment %1 was removed during the import").arg(file.digest));
    // The record is saved without a folder, also when a deleted one is revived, whereas importOne
    // passes its fileFolderUuid.
    co_return co_await tx.resources().saveResource(recordOf(file, now, std::nullopt, existing));
}
