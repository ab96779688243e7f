/*
 * Reads the folder from the repository on each call, without caching, and copies the fields of the
 * header into a new row.
 */
#include "features/lists/folders/get_folder_info_use_case.h"

#include "core/domain/model/qv_folder.h"
#include "core/domain/repository/folder_repository.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/common/object_list_dependencies.h"

GetFolderInfoUseCase::GetFolderInfoUseCase(std::optional<QString> folderUuid,
                                           std::shared_ptr<FolderRepository> folders)
    : folderUuid(std::move(folderUuid))
    , m_folders(std::move(folders))
{ }

QCoro::Task<std::shared_ptr<const FolderItemInfo>> GetFolderInfoUseCase::call() const
{
    // At the root the repository is not asked at all.
    if (!folderUuid)
        co_return std::shared_ptr<const FolderItemInfo>();
    // The local copy of the pointer keeps the repository alive while the coroutine is suspended.
    const auto folders = m_folders;
    const std::optional<QVFolder> folder = co_await folders->getFolder(*folderUuid);
    if (!folder)
        co_return std::shared_ptr<const FolderItemInfo>();
    auto row = std::make_shared<FolderItemInfo>();
    row->uuid = folder->uuid;
    row->title = folder->title;
    row->subtitle = QString();
    row->isFavorite = folder->isFavorite;
    // An absent memo and an empty one both give false.
    row->hasMemo = folder->memo && !folder->memo->isEmpty();
    co_return row;
}
