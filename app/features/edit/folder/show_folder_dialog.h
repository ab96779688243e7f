#pragma once

#include "core/domain/model/qv_folder.h"
#include "features/edit/context/object_editor_dependencies.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

struct ShowFolderDialogOptions
{
    std::optional<QString> editFolderUuid; // none: a new folder
    bool isFavorite = false; // a new folder starts as a favourite
    std::function<void(const QVFolder &)> onSaved;
    std::optional<QString> parentFolderUuid; // the parent shown at first (instead of the stored one)
    bool showMemo = false;
    bool showOnTopOfPreviousDialog = false; // otherwise the open dialog is closed first
};

// Opens the folder editor over `context`'s window, with what it needs read first. A uuid that finds
// nothing opens the editor for a new folder; a parent that finds nothing means no parent.
// Completes once the editor is shown; the saved folder reaches the caller through `onSaved` only.
QCoro::Task<> showFolderDialog(QWidget *context, ObjectEditorDependencies services,
                               ShowFolderDialogOptions options);
