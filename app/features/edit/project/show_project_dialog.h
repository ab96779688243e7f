#pragma once

#include "core/domain/model/qv_project.h"
#include "core/domain/model/task_info.h"
#include "features/edit/project/project_editor_dependencies.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class TaskItemInfo;

struct ShowProjectDialogOptions
{
    std::optional<QString> contextUuid; // the context of a new project
    std::optional<QString> editProjectUuid; // none: a new project
    std::optional<QDateTime> endDate; // used when the project has no end date
    std::optional<QString> folderUuid; // the folder shown at first (instead of the stored one)
    bool isFavorite = false; // a new project starts as a favourite
    std::function<void(const QVProject &)> onSaved;
    bool showMemo = false;
    bool showOnTopOfPreviousDialog = false; // otherwise the open dialog is closed first
};

// Opens the project editor over `context`'s window, with what it needs read first. A uuid that
// finds nothing opens the editor for a new project; a folder that finds nothing means no folder.
// Completes once the editor is shown; the saved project reaches the caller through `onSaved` only.
QCoro::Task<> showProjectDialog(QWidget *context, ProjectEditorDependencies services,
                                ShowProjectDialogOptions options);

// Opens the editor on a new, unstored project made from the task (its title, memo, dates,
// favourite flag and contexts); saving it stores the project and deletes the task together.
QCoro::Task<> showTaskToProjectDialog(QWidget *context, ProjectEditorDependencies services, TaskInfo task);

// The same for a task row of a list; a row carries no contexts, so the project starts without.
QCoro::Task<> showTaskItemInfoToProjectDialog(QWidget *context, ProjectEditorDependencies services,
                                              std::shared_ptr<const TaskItemInfo> row);
