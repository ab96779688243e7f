#pragma once

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class FolderItemInfo;
class FolderRepository;

// The header row of a folder level: the folder as one row (never marked cancelled or archived),
// or none at the root and when no folder with the uuid is stored.
class GetFolderInfoUseCase
{
public:
    GetFolderInfoUseCase(std::optional<QString> folderUuid, std::shared_ptr<FolderRepository> folders);

    QCoro::Task<std::shared_ptr<const FolderItemInfo>> call() const;

    const std::optional<QString> folderUuid;

private:
    std::shared_ptr<FolderRepository> m_folders;
};
