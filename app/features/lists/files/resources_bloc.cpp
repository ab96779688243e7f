/*
 * Holds the state of an attachment screen and carries out its commands. Events arrive in
 * `onEvent`: a data request leads to `read`, which collects rows, counts, sizes and folders and
 * emits them as one new state, while the commands change files or records. After a command that
 * alters records, `changed` queues a fresh read and tells the other listeners. Changes made
 * elsewhere come in through the notifier and end in the same queued read, so the state is rebuilt
 * from the repositories and not patched.
 */
#include "features/lists/files/resources_bloc.h"

#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/repository/file_folder_repository.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/files/get_resource_count_use_case.h"
#include "features/lists/files/get_resources_list_use_case.h"
#include "features/shared/file_drop/save_files_usecase.h"
#include "features/shared/files/delete_file_folder_usecase.h"
#include "features/shared/files/delete_resource_usecase.h"
#include "features/shared/files/save_file_locally_use_case.h"

#include <QtCore/QFile>
#include <QtCore/QSet>

namespace {

// These route values stand for the top level and are not uuids of stored folders, so they must not
// reach a folder query.
bool isRootMarker(const QString &uuid)
{
    return uuid == QLatin1String("file_root") || uuid == QLatin1String("media_root") ||
        uuid == QLatin1String("audio_root");
}

// `read` has already turned `image` into `media` before it calls this. Passed directly, `image`
// would fall to the default and give the file type, as `all` does.
QVFileFolderType folderTypeOfKind(ResourceListType kind)
{
    switch (kind) {
    case ResourceListType::media:
        return QVFileFolderType::media;
    case ResourceListType::audio:
        return QVFileFolderType::audio;
    default:
        return QVFileFolderType::file;
    }
}

ListItemRef folderRow(const QVFileFolder &folder)
{
    auto row = std::make_shared<FileFolderItemInfo>();
    row->uuid = folder.uuid;
    row->title = folder.title;
    row->isFavorite = folder.isFavorite;
    row->hasMemo = false;
    row->type = folder.type;
    return row;
}

} // namespace

// The base class is initialised first, so the location is worked out before `fileFolderUuid` is
// moved from. `m_services` is filled from the stored member because the `importServices` parameter
// has been emptied by then.
ResourcesBloc::ResourcesBloc(FileImportDependencies importServices, SaveFileLocally saveFileLocally,
                             ResourceListType listType, std::optional<QString> fileFolderUuid,
                             std::optional<QString> routeId, RouteVisibilityService *visibility,
                             QObject *parent)
    : VisibilityAwareBloc(ResourcesState { .listType = listType }, locationFor(listType, fileFolderUuid),
                          std::move(routeId), visibility, parent)
    , m_importServices(std::move(importServices))
    , m_services { m_importServices.storage, m_importServices.transactions, m_importServices.changes }
    , m_saveFileLocally(std::move(saveFileLocally))
    , m_listType(listType)
    , m_routeFolderUuid(std::move(fileFolderUuid))
{
    m_importServices.changes->listen(this, [this](const DataChange &change) {
        if (change.touches(QVObjectType::resource) || change.touches(QVObjectType::fileFolder))
            requestData();
    });
}

ResourcesBloc::~ResourcesBloc() = default;

// The folder to query, with none for the top level. `locationFor` uses the raw route value
// instead, because there the marker is part of the address.
std::optional<QString> ResourcesBloc::fileFolderUuid() const
{
    if (!m_routeFolderUuid || isRootMarker(*m_routeFolderUuid))
        return std::nullopt;
    return m_routeFolderUuid;
}

// Builds the location from the list type and the unchanged route value: `image` with "media_root"
// gives "/resource_images/media_root". List types without a route of their own fall back to
// "resource_files".
QString ResourcesBloc::locationFor(ResourceListType listType, const std::optional<QString> &routeFolderUuid)
{
    if (!routeFolderUuid)
        return QStringLiteral("/resource_dashboard");
    QString route = QStringLiteral("resource_files");
    if (listType == ResourceListType::image)
        route = QStringLiteral("resource_images");
    else if (listType == ResourceListType::audio)
        route = QStringLiteral("resource_audio_recordings");
    return QLatin1Char('/') + route + QLatin1Char('/') + *routeFolderUuid;
}

void ResourcesBloc::requestData()
{
    // Requests that arrive while one is waiting are merged into it, so a burst of change notices
    // costs a single read.
    if (m_readQueued)
        return;
    m_readQueued = true;
    add(ResourcesRequestData {});
}

void ResourcesBloc::changed(QVObjectType type)
{
    // The read is queued before the notice goes out. If the notice comes back to this bloc's own
    // listener while that read waits, `requestData` finds the flag set and adds nothing.
    requestData();
    m_importServices.changes->notify(DataChange(type));
}

QCoro::Task<> ResourcesBloc::onEvent(ResourcesEvent event)
{
    // The bloc can be destroyed while a command is suspended, so it is checked through this
    // pointer before members are used after an await.
    QPointer<ResourcesBloc> self(this);
    if (std::holds_alternative<ResourcesRequestData>(event)) {
        // Cleared before the read starts, not after it: a change that arrives during the read may
        // have been missed by it and must be able to queue another.
        m_readQueued = false;
        if (deferEventIfNotVisible(event))
            co_return;
        co_await read();
    } else if (auto *attach = std::get_if<ResourcesAttachFiles>(&event)) {
        SaveFilesUsecase import(m_importServices);
        import.files = attach->files;
        import.fileType = attach->fileType;
        import.fileFolderUuid = attach->fileFolderUuid;
        co_await import.exec();
        // A failed import threw above and keeps the recording.
        if (attach->removeImported)
            for (const PlatformFileData &file : attach->files)
                if (file.path && !file.path->isEmpty())
                    QFile::remove(*file.path);
        if (self)
            changed(QVObjectType::resource);
    } else if (auto *save = std::get_if<ResourcesSaveFile>(&event)) {
        // An injected saver takes precedence over the built-in use case. It is called through a
        // local copy, so the function object lasts until the await ends. Unlike the other
        // commands, this one neither queues a read nor sends a notice.
        if (m_saveFileLocally) {
            const SaveFileLocally copy = m_saveFileLocally;
            co_await copy(save->originalFileName, save->newFilePath);
        } else {
            co_await SaveFileLocallyUseCase(m_services.storage)
                .call(save->originalFileName, save->newFilePath);
        }
    } else if (auto *deletion = std::get_if<ResourcesDeleteResource>(&event)) {
        DeleteResourceUsecase useCase(m_services);
        useCase.rfContainer = deletion->rfContainer;
        co_await useCase.exec();
        if (self)
            changed(QVObjectType::resource);
    } else if (auto *move = std::get_if<ResourcesMoveFile>(&event)) {
        co_await moveFile(*move);
        if (self)
            changed(QVObjectType::resource);
    } else if (auto *moveFolder = std::get_if<ResourcesMoveFileFolder>(&event)) {
        co_await moveFileFolder(*moveFolder);
        if (self)
            changed(QVObjectType::fileFolder);
    } else if (auto *deleteFolder = std::get_if<ResourcesDeleteFileFolder>(&event)) {
        co_await DeleteFileFolderUsecase(m_services, deleteFolder->fileFolderUuid).exec();
        if (self)
            changed(QVObjectType::fileFolder);
    }
}

QCoro::Task<> ResourcesBloc::read()
{
    QPointer<ResourcesBloc> self(this);
    const FilesDependencies services = m_services;
    const ResourceListType listType = m_listType;
    const std::optional<QString> folderUuid = fileFolderUuid();
    // The image screen lists media, so its rows and folders are asked for as `media`. The emitted
    // state still carries the original `listType`.
    const ResourceListType kind = listType == ResourceListType::image ? ResourceListType::media : listType;
    // Every read is asked for at once: the SQL thread answers the counts, sizes and folders while
    // the list is decoded off it.
    const GetResourcesListUseCase listUseCase = GetResourcesListUseCase::byFileFolder(services, folderUuid);
    QCoro::Task<ListInfo> rowsRead = listUseCase.call(kind);
    // A named object and not a temporary, because `call` is a coroutine of the object and may use
    // it until it is awaited below.
    const GetResourceCountUseCase countUseCase(services);
    QCoro::Task<ResourceCountResult> countsRead = countUseCase.call();
    const GetResourceSizeUseCase sizeUseCase(services);
    QCoro::Task<ResourceSizeResult> sizesRead = sizeUseCase.call();
    FileFolderRepository &folders = services.transactions->repositories().fileFolders();
    QCoro::Task<QList<QVFileFolder>> foldersRead =
        folderUuid ? folders.getFoldersByParent(*folderUuid) : folders.getRootFolders(folderTypeOfKind(kind));
    // Filled only inside a folder, since the top level has no record to take a title from. A
    // folder that is no longer stored also leaves the title unset.
    std::optional<QCoro::Task<std::optional<QVFileFolder>>> openRead;
    if (folderUuid)
        openRead.emplace(folders.getFolder(*folderUuid));
    const ListInfo rows = co_await std::move(rowsRead);
    const ResourceCountResult counts = co_await std::move(countsRead);
    const ResourceSizeResult sizes = co_await std::move(sizesRead);
    const QList<QVFileFolder> folderList = co_await std::move(foldersRead);
    std::optional<QString> title;
    if (openRead) {
        if (const std::optional<QVFileFolder> open = co_await std::move(*openRead))
            title = open->title;
    }
    // From the first await up to here only locals are used, so this one check after the last await
    // is enough before emitting.
    if (!self)
        co_return;
    // Starts from a default state, so nothing of the previous one is carried over; a field not set
    // here falls back to its default.
    ResourcesState next;
    next.isLoading = false;
    next.listType = listType;
    next.sections = rows.sections;
    next.items = rows.items;
    for (const QVFileFolder &folder : folderList)
        next.fileFolders.append(folderRow(folder));
    next.resourceCountResult = counts;
    next.resourceSizeResult = sizes;
    next.fileFolderTitle = title;
    emit(next);
}

QCoro::Task<> ResourcesBloc::moveFile(ResourcesMoveFile event)
{
    if (!event.item.resource)
        co_return;
    const QString uuid = event.item.resource->uuid;
    const std::optional<QString> target = event.fileFolderUuid;
    co_await m_services.transactions->transaction([uuid, target](Repositories &tx) -> QCoro::Task<> {
        // The inner lambda captures nothing and takes its values as parameters, because a
        // coroutine keeps its parameters in its own frame. Captures belong to the lambda object
        // and could be gone when the coroutine resumes.
        return [](Repositories &tx, QString uuid, std::optional<QString> target) -> QCoro::Task<> {
            const std::optional<QVResource> stored = co_await tx.resources().getResource(uuid);
            if (!stored)
                co_return;
            const QDateTime now = co_await tx.clock().now();
            // The new change date also moves the attachment within the lists, which are sorted and
            // sectioned by it. An empty target takes it out of its folder.
            co_await tx.resources().saveResource(stored->copyWith(
                { .changedDate = now, .fileFolderUuid = Nullable<QString>(target), .isSynced = false }));
        }(tx, uuid, target);
    });
}

QCoro::Task<> ResourcesBloc::moveFileFolder(ResourcesMoveFileFolder event)
{
    const QString uuid = event.folderUuid;
    const std::optional<QString> target = event.fileFolderUuid;
    co_await m_services.transactions->transaction([uuid, target](Repositories &tx) -> QCoro::Task<> {
        return [](Repositories &tx, QString uuid, std::optional<QString> target) -> QCoro::Task<> {
            std::optional<QVFileFolder> folder = co_await tx.fileFolders().getFolder(uuid);
            if (!folder)
                co_return;
            // Refuse the folder itself and its descendants as the new parent.
            QSet<QString> seen;
            // Walks from the target up through its parents. With A holding B and B holding C,
            // moving A into C visits C, then B, then meets A and throws before anything is saved.
            // `seen` ends the walk if stored folders already form a loop, and a missing folder
            // ends it too. Without a target the loop is skipped and the folder moves to the top
            // level.
            for (std::optional<QString> step = target; step && !seen.contains(*step);) {
                if (*step == uuid)
                    throw FolderCycleException(QStringLiteral("A folder cannot go inside itself"));
                seen.insert(*step);
                const std::optional<QVFileFolder> above = co_await tx.fileFolders().getFolder(*step);
                step = above ? above->parentUuid : std::nullopt;
            }
            // Changed in place: a copy would lose the favourite flag and the memo.
            folder->parentUuid = target;
            folder->isSynced = false;
            co_await tx.fileFolders().saveFolder(*folder);
        }(tx, uuid, target);
    });
}
