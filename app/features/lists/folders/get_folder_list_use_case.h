#pragma once

#include "features/lists/common/list_items_helper_mixin.h"
#include "features/lists/common/object_list_dependencies.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class DataChange;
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
    // The list as `call()` gives it, with the internal ids of its rows (see `patch`).
    struct Rows
    {
        std::shared_ptr<const ListInfo> info;
        QHash<QString, qint64> ids;
    };
    QCoro::Task<Rows> getRows();
    // `held` (as `getRows()` gave it, with its `ids`) after `change`, as `call()` would give it now:
    // after a write of tasks only the counts of the project rows are read again; after one of
    // folders or projects the level's folders and projects are read again for which of them are
    // listed and in what order, and only the rows of those written are made anew. The rows whose
    // content did not change stay the same objects. Nullopt for a change of another kind or of the
    // opened folder itself.
    QCoro::Task<std::optional<Rows>> patch(ListInfo held, QHash<QString, qint64> ids, DataChange change);

    // The key of a level's stored order: the folder's uuid, "root_folders" at the root.
    static QString listIdOf(const std::optional<QString> &folderUuid);

    const std::optional<QString> folderUuid;

private:
    // The level, with the rows of `kept` (by uuid) taken as they are but for their counts: those of
    // their child folders and projects, and with `tasksWritten` those of their tasks.
    QCoro::Task<Rows> read(QHash<QString, ListItemRef> kept, bool tasksWritten);
    QCoro::Task<bool> isArchivedParent();

    ObjectListDependencies m_deps;
};
