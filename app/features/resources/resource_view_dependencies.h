#pragma once

#include "features/shared/files/files_dependencies.h"
#include "features/shared/popup/selection_list_item.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class CloudActionsBloc;
class QWidget;

// What the attachment viewer needs from the shell: the attachment store and transactions, and
// the file-folder picker (anchor, kind, selected uuid: the picked row or none).
struct ResourceViewDependencies
{
    FilesDependencies files;
    std::function<QCoro::Task<std::optional<SelectionListItem>>(QWidget *anchor, SelectionType type,
                                                                QString selectedUuid)>
        pickFolder;
    // The app-wide cloud file actions; none without a shell.
    std::function<CloudActionsBloc *()> cloudActions;
};
