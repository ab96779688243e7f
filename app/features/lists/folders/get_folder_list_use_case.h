#pragma once

#include "features/lists/common/list_items_helper_mixin.h"
#include "features/lists/common/object_list_dependencies.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

struct ListInfo;

// One level of the folder tree: the subfolders and projects of a folder, or of the root without
// one. Open folders and projects form the "active" section in the level's order ("1_step_actions"
// always last); cancelled folders, then completed and cancelled projects, the "completed" one.
// Inside an archived folder its archived children are listed and counted as well.
class GetFolderListUseCase : public ListItemsHelperMixin
{
public:
    GetFolderListUseCase(std::optional<QString> folderUuid, ObjectListDependencies dependencies);

    QCoro::Task<std::shared_ptr<const ListInfo>> call();

    // The key of a level's stored order: the folder's uuid, "root_folders" at the root.
    static QString listIdOf(const std::optional<QString> &folderUuid);

    const std::optional<QString> folderUuid;

private:
    ObjectListDependencies m_deps;
};
