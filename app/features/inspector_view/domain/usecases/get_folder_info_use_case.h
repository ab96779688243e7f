#pragma once

#include "features/inspector_view/domain/model/inspector_info.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class FolderRepository;

namespace inspector {

// The inspector's record of one folder. The caller sets the uuid and the repository.
class GetFolderInfoUseCase
{
public:
    // None when the folder is not stored.
    QCoro::Task<std::optional<FolderInfo>> call() const;

    QString uuid;
    std::shared_ptr<FolderRepository> repository;
};

} // namespace inspector
