#pragma once

#include "core/domain/model/qv_context.h"
#include "features/edit/context/object_editor_dependencies.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

struct ShowContextDialogOptions
{
    std::optional<QString> editContextUuid; // none: a new context
    bool isFavorite = false; // a new context starts as a favourite
    std::function<void(const QVContext &)> onSaved;
    std::optional<QString> parentContextUuid; // the parent shown at first (instead of the stored one)
    bool showMemo = false;
    bool showOnTopOfPreviousDialog = false; // otherwise the open dialog is closed first
};

// Opens the context editor over `context`'s window, with what it needs read first. A uuid that finds
// nothing opens the editor for a new context; a parent that finds nothing means no parent.
// Completes once the editor is shown; the saved context reaches the caller through `onSaved` only.
QCoro::Task<> showContextDialog(QWidget *context, ObjectEditorDependencies services,
                                ShowContextDialogOptions options);
