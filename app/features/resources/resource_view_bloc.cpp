/*
 * Handles the viewer's events one branch at a time and answers with new states. A data request
 * builds the list, either from the attachments given at construction or from the stored records of
 * one kind, finds the file to show in it and ends in emitFileState, which also serves stepping and
 * renaming. Changes to records are written first and then announced on the notifier the
 * constructor listens to, where a burst becomes one reload. The constructor loads no list, so
 * stepping has no effect until a data request has succeeded. Work that resumes after a wait checks
 * that the bloc still exists before touching its members.
 */
#include "features/resources/resource_view_bloc.h"

#include "core/domain/file_storage/file_storage.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/file_folder_repository.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/icons/icon_helper.h"
#include "features/resources/rename_file_usecase.h"
#include "features/shared/files/delete_resource_usecase.h"
#include "features/shared/files/resource_containers.h"
#include "features/shared/files/save_file_locally_use_case.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QTimer>

#include <algorithm>

namespace {

// Empty both without a record and for a record that has no id yet.
std::optional<qint64> idOf(const ResourceFileContainer &container)
{
    return container.resource ? container.resource->internalId : std::nullopt;
}

// The early return matters: two empty optionals compare equal, so without it a file lacking an id
// would match the first other file lacking one.
int indexById(const QList<ResourceFileContainer> &list, const ResourceFileContainer &wanted)
{
    const std::optional<qint64> id = idOf(wanted);
    if (!id)
        return -1;
    for (int i = 0; i < list.size(); ++i) {
        if (idOf(list.at(i)) == id)
            return i;
    }
    return -1;
}

// The mixed lists have no single kind and give none, which lets listByKind fall back to
// m_resourceType.
std::optional<QVResourceType> kindOf(std::optional<ResourceListType> listType)
{
    if (!listType)
        return std::nullopt;
    switch (*listType) {
    case ResourceListType::file:
        return QVResourceType::file;
    case ResourceListType::audio:
        return QVResourceType::audio;
    case ResourceListType::image:
        return QVResourceType::image;
    case ResourceListType::video:
        return QVResourceType::video;
    case ResourceListType::all:
    case ResourceListType::media:
        break;
    }
    return std::nullopt;
}

} // namespace

// The base is initialised before the members, so the first state gets its copy of `opened` before
// m_opened takes the original by move.
ResourceViewBloc::ResourceViewBloc(FilesDependencies services,
                                   std::optional<QList<ResourceFileContainer>> attachedResources,
                                   ResourceFileContainer opened, std::optional<ResourceListType> listType,
                                   std::optional<QVResourceType> resourceType, QObject *parent)
    : Bloc(ResourceViewState { .fileContainer = opened }, parent)
    , m_services(std::move(services))
    , m_attachedResources(std::move(attachedResources))
    , m_opened(std::move(opened))
    , m_listType(listType)
    , m_resourceType(resourceType)
{
    m_services.changes->listen(this, [this](const DataChange &) {
        // A burst of broadcasts (a delete, a sync) is one reload.
        if (m_reloadQueued)
            return;
        // Three changes in one turn of the event loop queue a single request. The flag is cleared
        // before the request is added, so a change that arrives during the reload queues another
        // one.
        m_reloadQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_reloadQueued = false;
            add(ResourceViewRequestDataEvent {});
        });
    });
}

ResourceViewBloc::~ResourceViewBloc() = default;

// Splits at the last dot and leaves the dot with the extension: "archive.tar.gz" gives
// "archive.tar" and ".gz", ".env" gives an empty name and ".env". The two parts joined are the
// input again.
std::pair<QString, QString> ResourceViewBloc::splitExtension(const QString &displayName)
{
    const qsizetype dot = displayName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return { displayName, QString() };
    return { displayName.left(dot), displayName.mid(dot) };
}

void ResourceViewBloc::broadcast()
{
    m_services.changes->notify(DataChange(QVObjectType::resource));
}

// The event is taken by value so that it lives in the coroutine; the pointers from get_if would
// otherwise dangle after the first wait.
QCoro::Task<> ResourceViewBloc::onEvent(ResourceViewEvent event)
{
    QPointer<ResourceViewBloc> self(this);
    // A copy in the coroutine, usable after a wait even if the bloc and its m_services are gone.
    const FilesDependencies services = m_services;
    if (auto *request = std::get_if<ResourceViewRequestDataEvent>(&event)) {
        co_await requestData(request->rfContainer);
    } else if (auto *deletion = std::get_if<ResourceViewDeleteResourceEvent>(&event)) {
        DeleteResourceUsecase useCase(services);
        useCase.rfContainer = deletion->rfContainer;
        co_await useCase.exec();
        // The state is not touched here; the reload that follows the broadcast finds the list
        // without the file.
        if (self)
            broadcast();
    } else if (auto *save = std::get_if<ResourceViewSaveFileEvent>(&event)) {
        co_await SaveFileLocallyUseCase(services.storage).call(save->originalFileName, save->newFilePath);
    } else if (std::holds_alternative<ResourceViewRequestRenameFileEvent>(event)) {
        ResourceViewState next = state();
        next.isFileRenaming = true;
        emit(std::move(next));
    } else if (auto *rename = std::get_if<ResourceViewRenameFileEvent>(&event)) {
        // An unchanged name only ends the editing. Nothing is written, so the record is not marked
        // as changed or unsynchronised.
        if (rename->newFileName == rename->rfContainer.fileData.fileName) {
            ResourceViewState next = state();
            next.isFileRenaming = false;
            emit(std::move(next));
            co_return;
        }
        RenameFileUsecase useCase(services.transactions);
        useCase.rfContainer = rename->rfContainer;
        useCase.newFileName = rename->newFileName;
        co_await useCase.exec();
        if (!self)
            co_return;
        ResourceFileContainer renamed = rename->rfContainer;
        renamed.fileData.fileName = rename->newFileName;
        // A file missing from the current list gives -1, which is raised to 0 to keep the index
        // valid for step.
        const int index = std::max(0, indexById(state().attachedFiles, renamed));
        // Shows the new name and closes the editor before the reload; the empty list argument
        // keeps the present list.
        co_await emitFileState(renamed, index, std::nullopt, false);
        if (!self)
            co_return;
        broadcast();
        // Carries the renamed container along, so the reload stays on this file and givenList can
        // apply its new name.
        add(ResourceViewRequestDataEvent { renamed });
    } else if (std::holds_alternative<ResourceViewNextResourceEvent>(event)) {
        co_await step(1);
    } else if (std::holds_alternative<ResourceViewPrevResourceEvent>(event)) {
        co_await step(-1);
    } else if (auto *move = std::get_if<ResourceViewParentFolderChangedEvent>(&event)) {
        // The new folder is shown before it is stored. A file without a record gets this state and
        // no write.
        ResourceViewState next = state();
        next.parentItem = move->parentItem;
        emit(std::move(next));
        if (!state().fileContainer.resource)
            co_return;
        const QString uuid = state().fileContainer.resource->uuid;
        // No chosen folder becomes an empty target, which takes the file out of its folder.
        const std::optional<QString> target =
            move->parentItem ? std::optional<QString>(move->parentItem->uuid) : std::nullopt;
        co_await services.transactions->transaction([uuid, target](Repositories &tx) -> QCoro::Task<> {
            return [](Repositories &tx, QString uuid, std::optional<QString> target) -> QCoro::Task<> {
                // Read again inside the transaction, so that the save builds on the stored record
                // and not on the possibly older one in the state. A record that has vanished is
                // not created anew.
                const std::optional<QVResource> stored = co_await tx.resources().getResource(uuid);
                if (!stored)
                    co_return;
                const QDateTime now = co_await tx.clock().now();
                co_await tx.resources().saveResource(stored->copyWith(
                    { .changedDate = now, .fileFolderUuid = Nullable<QString>(target), .isSynced = false }));
            }(tx, uuid, target);
        });
        if (self)
            broadcast();
    }
}

// Goes round at both ends: with three files, 2 + 1 = 3 becomes 0 and 0 - 1 = -1 becomes 2. It uses
// the list already in the state and closes the name editor.
QCoro::Task<> ResourceViewBloc::step(int delta)
{
    const QList<ResourceFileContainer> list = state().attachedFiles;
    if (list.isEmpty())
        co_return;
    int index = state().rfContainerIndex + delta;
    if (index >= list.size())
        index = 0;
    if (index < 0)
        index = int(list.size()) - 1;
    co_await emitFileState(list.at(index), index, std::nullopt, false);
}

QCoro::Task<> ResourceViewBloc::requestData(std::optional<ResourceFileContainer> wanted)
{
    QPointer<ResourceViewBloc> self(this);
    QList<ResourceFileContainer> list;
    if (m_attachedResources)
        list = co_await givenList(wanted);
    else
        list = co_await listByKind();
    // An empty list emits nothing, so the viewer goes on showing its last state.
    if (!self || list.isEmpty())
        co_return;
    // Without a wanted file the shown one is looked up, so a reload does not jump away. If it is
    // no longer listed, the file the viewer was opened with is tried next.
    const ResourceFileContainer target = wanted ? *wanted : state().fileContainer;
    int index = indexById(list, target);
    if (index < 0)
        index = indexById(list, m_opened);
    // The empty last argument leaves the editing flag as it is, so a reload in the background does
    // not close the name editor.
    if (index >= 0)
        co_await emitFileState(list.at(index), index, list, std::nullopt);
    else
        co_await emitFileState(m_opened, 0, list, std::nullopt);
}

QCoro::Task<QList<ResourceFileContainer>> ResourceViewBloc::listByKind()
{
    // The list type has precedence over the resource type. With neither known the result is empty,
    // and requestData then changes nothing.
    std::optional<QVResourceType> kind = kindOf(m_listType);
    if (!kind)
        kind = m_resourceType;
    if (!kind)
        co_return {};
    const FilesDependencies services = m_services;
    ResourceRepository &resources = services.transactions->repositories().resources();
    // The store is listed while the records are read.
    co_return co_await ResourceContainers::buildAll(
        services.storage,
        *kind == QVResourceType::image || *kind == QVResourceType::video
            ? resources.getResourcesByTypes({ QVResourceType::image, QVResourceType::video })
            : resources.getResourcesByType(*kind),
        ResourceContainers::Date::creation);
}

QCoro::Task<QList<ResourceFileContainer>>
ResourceViewBloc::givenList(std::optional<ResourceFileContainer> wanted)
{
    const FilesDependencies services = m_services;
    const QList<ResourceFileContainer> given = *m_attachedResources;
    ResourceRepository &resources = services.transactions->repositories().resources();
    // Deleted attachments drop out and names come from the fresh records, in the given order (a
    // task's attachments: a handful).
    QList<QVResource> records;
    // A container without a record can't be looked up and is left out. m_attachedResources itself
    // never changes, so each reload starts from the full given list.
    for (const ResourceFileContainer &container : given) {
        if (!container.resource)
            continue;
        std::optional<QVResource> fresh = co_await resources.getResource(container.resource->uuid);
        if (fresh && fresh->state != QVObjectState::deleted)
            records.append(std::move(*fresh));
    }
    QList<ResourceFileContainer> list =
        co_await ResourceContainers::buildAll(services.storage, std::move(records));
    for (ResourceFileContainer &built : list) {
        // Puts the name from the request over the one just read. The test for an id is needed
        // because two missing ids would count as equal.
        if (wanted && idOf(*wanted) && idOf(*wanted) == idOf(built))
            built.fileData.fileName = wanted->fileData.fileName;
    }
    co_return list;
}

// An empty attachedFiles or isFileRenaming means that this part of the state stays as it is; size,
// icon, tasks and folder are replaced on each call.
QCoro::Task<> ResourceViewBloc::emitFileState(ResourceFileContainer shown, int index,
                                              std::optional<QList<ResourceFileContainer>> attachedFiles,
                                              std::optional<bool> isFileRenaming)
{
    QPointer<ResourceViewBloc> self(this);
    const FileInfo info = co_await updateFileInfo(shown);
    std::optional<SelectionListItem> parent;
    if (shown.resource && shown.resource->fileFolderUuid && !shown.resource->fileFolderUuid->isEmpty()) {
        const FilesDependencies services = m_services;
        const std::optional<QVFileFolder> folder =
            co_await services.transactions->repositories().fileFolders().getFolder(
                *shown.resource->fileFolderUuid);
        // A folder that can't be found leaves parentItem empty, as for a file in no folder.
        if (folder) {
            SelectionListItem item;
            item.uuid = folder->uuid;
            item.title = folder->title;
            item.isSelectable = true;
            parent = item;
        }
    }
    if (!self)
        co_return;
    // The state is copied only after the last wait. Copied earlier, it would undo whatever other
    // events had emitted in the meantime.
    ResourceViewState next = state();
    next.fileContainer = std::move(shown);
    next.rfContainerIndex = index;
    if (attachedFiles)
        next.attachedFiles = std::move(*attachedFiles);
    if (isFileRenaming)
        next.isFileRenaming = *isFileRenaming;
    next.fileSize = info.fileSize;
    next.fileIconData = info.iconGlyph;
    next.fileIcon = info.iconAsset;
    next.fileInfo = info;
    next.parentItem = parent;
    emit(std::move(next));
}

// Collects the tasks before looking at the file, so an attachment that is not on this device still
// lists them, with no icon and the default size.
QCoro::Task<FileInfo> ResourceViewBloc::updateFileInfo(ResourceFileContainer container)
{
    const FilesDependencies services = m_services;
    FileInfo info;
    if (container.resource && container.resource->internalId) {
        Repositories &repositories = services.transactions->repositories();
        const QList<std::pair<qint64, QVObjectType>> parents =
            co_await repositories.resources().getParentIdsByResource(*container.resource->internalId);
        QSet<qint64> seen;
        for (const auto &[id, type] : parents) {
            // The type is tested before the id is remembered, since ids of different types may
            // coincide. Parents (5, task), (5, task) and (7, other type) leave only task 5, once.
            if (type != QVObjectType::task || seen.contains(id))
                continue;
            seen.insert(id);
            const std::optional<QVTask> task = co_await repositories.tasks().getObjectById(id);
            // Only active and completed tasks are listed; a parent id whose task is missing is
            // passed over.
            if (!task || (task->state != QVObjectState::active && task->state != QVObjectState::completed))
                continue;
            info.tasks.append({ task->uuid, task->title, QVObjectType::task, task->parentUuid });
        }
    }
    const QString storedName = container.fileData.originalFileName.value_or(QString());
    // A file removed since the list was read (a delete a moment ago) counts as not local.
    if (!container.isLocal || !co_await services.storage->fileExists(storedName))
        co_return info;
    const FileTypeIcon icon =
        IconHelper::fileTypeIconBy(container.fileData.originalFileName.value_or(QString()));
    // At most one of the two is set, and the glyph comes first.
    if (icon.glyph)
        info.iconGlyph = icon.glyph;
    else if (!icon.assetPath.isEmpty())
        info.iconAsset = icon.assetPath;
    info.fileSize =
        co_await services.storage->getFileLength(container.fileData.originalFileName.value_or(QString()));
    co_return info;
}
