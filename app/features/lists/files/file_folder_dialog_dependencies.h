#pragma once

#include "core/domain/model/resource_file_container.h"
#include "features/shared/files/files_dependencies.h"
#include "features/shared/files/resource_list_type.h"
#include "features/shared/popup/selection_list_item.h"

#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

// The pickers the file-folder dialog opens; the shell hands in the object picker and the
// attachment picker.
struct FileFolderDialogDependencies
{
    FilesDependencies files;
    // The folder picker of `type` under `anchor`, `selectedUuid` marked (empty: no folder) and
    // `filterUuid` (the edited folder) left out; none when closed without a choice.
    std::function<QCoro::Task<std::optional<SelectionListItem>>(
        QWidget *anchor, SelectionType type, QString selectedUuid, std::optional<QString> filterUuid)>
        pickParentFolder;
    // The attachment picker of one kind (file, media or audio), nothing preselected; the chosen
    // attachments (empty when closed without a choice).
    std::function<QCoro::Task<QList<ResourceFileContainer>>(QWidget *context, ResourceListType listType)>
        pickFiles;
};
