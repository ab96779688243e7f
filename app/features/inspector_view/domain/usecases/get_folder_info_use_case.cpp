/*
 * Reads one folder through its repository and turns its single status into the record's two flags.
 */
#include "features/inspector_view/domain/usecases/get_folder_info_use_case.h"

#include "core/domain/model/qv_folder.h"
#include "core/domain/repository/folder_repository.h"

namespace inspector {

QCoro::Task<std::optional<FolderInfo>> GetFolderInfoUseCase::call() const
{
    const std::optional<QVFolder> folder = co_await repository->getFolder(uuid);
    if (!folder)
        co_return std::nullopt;
    FolderInfo info(folder->uuid, folder->title, folder->memo, QVObjectType::folder, std::nullopt,
                    folder->parentUuid, folder->isFavorite, false);
    // Both flags come from the same status, so at most one is true; any other status leaves both
    // false.
    info.cancelled = folder->objectStatus == QVObjectStatus::cancelled;
    info.archived = folder->objectStatus == QVObjectStatus::archived;
    co_return info;
}

} // namespace inspector
