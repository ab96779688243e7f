/*
 * Keeps the draft of one file folder in memory and writes it out when asked. Events enter through
 * onEvent: init loads the parent and the attachments, while title, parent and file events change
 * only the draft. The attachments live in m_files, which is what the state shows, and the pending
 * changes in m_added and m_takenOut, which save turns into writes. Init belongs before the other
 * events, since it replaces title, parent and m_files. On save the draft is copied, saveIn runs in
 * one transaction, and listeners are told once it has completed.
 */
#include "features/lists/files/file_folder_bloc.h"

#include "core/domain/model/qv_resource.h"
#include "core/domain/repository/file_folder_repository.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/sync_fields_handler_mixin.h"
#include "features/shared/files/resource_containers.h"

#include <QtCore/QSet>
#include <QtCore/QUuid>

namespace {

// Gives one entry per file, an empty string where a file has no resource, so that positions match
// the input list. withFiles relies on this to pair names with uuids.
template<typename T> QStringList uuidsOf(const QList<T> &files)
{
    QStringList uuids;
    for (const auto &file : files)
        uuids.append(file.resource ? file.resource->uuid : QString());
    return uuids;
}

// A file without a resource matches nothing, not even an empty uuid, so a match can be
// dereferenced without another check.
bool sameAttachment(const ResourceFileContainer &file, const QString &uuid)
{
    return file.resource && file.resource->uuid == uuid;
}

// Whether `candidate` is `folderUuid` itself or lies below it.
QCoro::Task<bool> isInside(Repositories &tx, QString candidate, QString folderUuid)
{
    // Remembers the folders already visited, so that a loop among stored parents (A in B, B in A)
    // ends the walk instead of running forever.
    QSet<QString> seen;
    std::optional<QString> current = candidate;
    while (current && !seen.contains(*current)) {
        // Compared before loading. With C in B and B in A, asking whether C is inside A visits C,
        // then B, then A and answers true.
        if (*current == folderUuid)
            co_return true;
        seen.insert(*current);
        const std::optional<QVFileFolder> folder = co_await tx.fileFolders().getFolder(*current);
        // A folder that cannot be found ends the walk just as one without a parent does.
        current = folder ? folder->parentUuid : std::nullopt;
    }
    co_return false;
}

// Moves one attachment into `folderUuid`, or out of every folder for nullopt. It starts from the
// stored resource rather than the dialog's copy, so the other fields keep their current values,
// and a missing or deleted one is skipped instead of being saved again.
QCoro::Task<> refile(Repositories &tx, QString uuid, std::optional<QString> folderUuid, QDateTime now)
{
    const std::optional<QVResource> stored = co_await tx.resources().getResource(uuid);
    if (!stored || stored->state == QVObjectState::deleted)
        co_return;
    co_await tx.resources().saveResource(stored->copyWith(
        { .changedDate = now, .fileFolderUuid = Nullable<QString>(folderUuid), .isSynced = false }));
}

} // namespace

FileFolderBloc::FileFolderBloc(FilesDependencies services, std::optional<QVFileFolder> editedFolder,
                               ResourceListType listType, std::optional<QString> parentFolderUuid,
                               QObject *parent)
    : Bloc(FileFolderState {}, parent)
    , m_services(std::move(services))
    , m_editedFolder(std::move(editedFolder))
    , m_listType(listType)
    , m_parentFolderUuid(std::move(parentFolderUuid))
{ }

// Photos and videos share the media folder kind, so three list types lead to the same one.
QVFileFolderType FileFolderBloc::folderTypeOf(ResourceListType listType)
{
    switch (listType) {
    case ResourceListType::file:
        return QVFileFolderType::file;
    case ResourceListType::media:
    case ResourceListType::image:
    case ResourceListType::video:
        return QVFileFolderType::media;
    case ResourceListType::audio:
        return QVFileFolderType::audio;
    case ResourceListType::all:
        break;
    }
    throw NoFolderKindException(QStringLiteral("The dashboard's list type has no folder kind"));
}

QList<QVResourceType> FileFolderBloc::shownTypesOf(ResourceListType listType)
{
    if (listType == ResourceListType::all)
        throw NoFolderKindException(QStringLiteral("The dashboard's list type has no attachment types"));
    return resourceTypesOf(listType);
}

// Goes through the folder kind, so the image list gives media: its folder can hold videos too, and
// the picker offers both. `all` throws in folderTypeOf.
ResourceListType FileFolderBloc::pickerTypeOf(ResourceListType listType)
{
    switch (folderTypeOf(listType)) {
    case QVFileFolderType::media:
        return ResourceListType::media;
    case QVFileFolderType::audio:
        return ResourceListType::audio;
    case QVFileFolderType::file:
        break;
    }
    return ResourceListType::file;
}

QCoro::Task<> FileFolderBloc::onEvent(FileFolderEvent event)
{
    if (std::holds_alternative<FileFolderInitEvent>(event)) {
        co_await init();
    } else if (const auto *title = std::get_if<FileFolderTitleChangedEvent>(&event)) {
        FileFolderState next = state();
        next.title = title->title;
        emit(next);
    } else if (const auto *parent = std::get_if<FileFolderParentChangedEvent>(&event)) {
        FileFolderState next = state();
        // An absent item, the no-category entry and an empty uuid all mean no parent; storing them
        // as nullopt leaves a single form to test for later.
        const bool clears = !parent->parentFolder || parent->parentFolder->isNoCategory() ||
            parent->parentFolder->uuid.isEmpty();
        next.parentFolder = clears ? std::nullopt : parent->parentFolder;
        emit(next);
    } else if (std::holds_alternative<FileFolderSaveEvent>(event)) {
        co_await save();
    } else if (const auto *added = std::get_if<FileFolderFilesAddedEvent>(&event)) {
        filesAdded(added->files);
    } else if (const auto *detached = std::get_if<FileFolderFileDetachedEvent>(&event)) {
        fileDetached(detached->uuid);
    }
}

QCoro::Task<> FileFolderBloc::init()
{
    QPointer<FileFolderBloc> self(this);
    const FilesDependencies services = m_services;
    Repositories &repositories = services.transactions->repositories();
    std::optional<QString> parentUuid = m_editedFolder ? m_editedFolder->parentUuid : std::nullopt;
    if (!parentUuid)
        parentUuid = m_parentFolderUuid;
    std::optional<QVFileFolder> parent;
    if (parentUuid)
        parent = co_await repositories.fileFolders().getFolder(*parentUuid);

    QList<ResourceFileContainer> files;
    if (m_editedFolder) {
        QList<QVResource> resources = co_await repositories.resources().getResourcesByFileFolderUuid(
            m_editedFolder->uuid, shownTypesOf(m_listType));
        files = co_await ResourceContainers::buildAll(services.storage, std::move(resources));
    }
    // The reads above suspend, and the bloc may have been deleted meanwhile; storing the files and
    // emitting need a live object.
    if (!self)
        co_return;
    // Has to come before withFiles, which builds the file part of the state from m_files.
    m_files = files;
    FileFolderState next = withFiles();
    next.title = m_editedFolder ? m_editedFolder->title : QString();
    next.parentFolder.reset();
    if (parent) {
        SelectionListItem item;
        item.uuid = parent->uuid;
        item.title = parent->title;
        item.isSelectable = true;
        next.parentFolder = item;
    }
    emit(next);
}

// Starts from the current state, so title and parent are kept, and rebuilds both file lists from
// m_files in the same order. An unknown file size becomes 0.
FileFolderState FileFolderBloc::withFiles() const
{
    FileFolderState next = state();
    next.files.clear();
    for (const ResourceFileContainer &file : m_files)
        next.files.append({ file.fileData.fileName, file.fileData.fileSize.value_or(0) });
    next.fileUuids = uuidsOf(m_files);
    return next;
}

void FileFolderBloc::filesAdded(const QList<ResourceFileContainer> &files)
{
    const QStringList present = uuidsOf(m_files);
    QList<ResourceFileContainer> fresh;
    // Skips files without a resource, those already shown and repeats within one pick: with a and
    // b shown, picking b, c, c adds only c.
    for (const ResourceFileContainer &file : files) {
        if (file.resource && !present.contains(file.resource->uuid) &&
            !uuidsOf(fresh).contains(file.resource->uuid))
            fresh.append(file);
    }
    const qsizetype takenBefore = m_takenOut.size();
    // A file taken out and then picked again must leave m_takenOut. saveIn handles the taken-out
    // list last, so a uuid in both lists would end up outside the folder.
    m_takenOut.removeIf([&fresh](const QVResource &taken) { return uuidsOf(fresh).contains(taken.uuid); });
    if (fresh.isEmpty() && takenBefore == m_takenOut.size())
        return;
    m_files.append(fresh);
    m_added.append(fresh);
    emit(withFiles());
}

void FileFolderBloc::fileDetached(const QString &uuid)
{
    const auto found =
        std::find_if(m_files.cbegin(), m_files.cend(),
                     [&uuid](const ResourceFileContainer &file) { return sameAttachment(file, uuid); });
    if (found == m_files.cend())
        return;
    // Copied first, because removing from m_files invalidates `found`.
    const QVResource resource = *found->resource;
    m_files.removeIf([&uuid](const ResourceFileContainer &file) { return sameAttachment(file, uuid); });
    // Dropped here as well, so that saveIn does not file an attachment the user has just removed.
    m_added.removeIf([&uuid](const ResourceFileContainer &file) { return sameAttachment(file, uuid); });
    if (std::none_of(m_takenOut.cbegin(), m_takenOut.cend(),
                     [&uuid](const QVResource &taken) { return taken.uuid == uuid; }))
        m_takenOut.append(resource);
    emit(withFiles());
}

QCoro::Task<> FileFolderBloc::save()
{
    const FilesDependencies services = m_services;
    const bool isNew = !m_editedFolder;
    QVFileFolder folder;
    if (m_editedFolder) {
        folder = *m_editedFolder;
    } else {
        // Created before the transaction, because the notification below needs the uuid too.
        folder.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        folder.type = folderTypeOf(m_listType);
        folder.state = QVObjectState::active;
    }
    folder.title = state().title;
    const std::optional<QString> chosenParent =
        state().parentFolder ? std::optional<QString>(state().parentFolder->uuid) : m_parentFolderUuid;
    // Both lists are copied and then emptied, so a later save carries only changes made after this
    // one. The transaction works on the copies and on the static saveIn, and so does not depend on
    // the bloc's members.
    const QList<ResourceFileContainer> added = m_added;
    const QList<QVResource> takenOut = m_takenOut;
    m_added.clear();
    m_takenOut.clear();
    co_await services.transactions->transaction(
        [=](Repositories &tx) { return saveIn(tx, folder, isNew, chosenParent, added, takenOut); });
    // Reached only if the transaction did not throw, so a failed save is not announced. Resources
    // are marked only when attachments moved; a plain rename announces just the folder.
    DataChange change(QVObjectType::fileFolder, folder.uuid);
    if (!added.isEmpty() || !takenOut.isEmpty())
        change.markMany(QVObjectType::resource);
    services.changes->notify(change);
}

// Takes everything but `tx` by value, because a coroutine keeps its parameters across suspensions
// while references could outlive what they point to. One `now` dates the folder and all its
// attachments alike.
QCoro::Task<> FileFolderBloc::saveIn(Repositories &tx, QVFileFolder folder, bool isNew,
                                     std::optional<QString> chosenParent, QList<ResourceFileContainer> added,
                                     QList<QVResource> takenOut)
{
    const QDateTime now = co_await tx.clock().now();
    if (isNew) {
        folder.parentUuid = chosenParent;
        folder.creationDate = now;
        folder.changedDate = now;
        co_await tx.fileFolders().saveFolder(folder);
    } else {
        // The stored folder, so that what others changed meanwhile (favourite, memo) is kept.
        const std::optional<QVFileFolder> stored = co_await tx.fileFolders().getFolder(folder.uuid);
        QVFileFolder edited = stored.value_or(folder);
        edited.title = folder.title;
        // A folder cannot go inside itself.
        bool cycle = false;
        // Without a chosen parent no cycle is possible, so the walk is skipped.
        if (chosenParent)
            cycle = co_await isInside(tx, *chosenParent, edited.uuid);
        // On a cycle the stored parent stays, while the title and the attachments are still saved.
        if (!cycle)
            edited.parentUuid = chosenParent;
        // Filled after the cycle check, so a refused parent is not recorded as a change. The old
        // values come from `stored`, which is why the edits went into a separate copy.
        SyncFieldValues values;
        values.title = edited.title;
        values.parent = edited.parentUuid;
        edited.syncFields = SyncFieldsHandlerMixin::prepareSyncFieldsFor(stored.value_or(folder), values);
        edited.changedDate = now;
        co_await tx.fileFolders().saveFolder(edited);
    }
    // filesAdded lets in only files with a resource, so the pointer can be followed here.
    for (const ResourceFileContainer &file : added)
        co_await refile(tx, file.resource->uuid, folder.uuid, now);
    for (const QVResource &resource : takenOut)
        co_await refile(tx, resource.uuid, std::nullopt, now);
}
