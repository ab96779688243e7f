#pragma once

#include "core/presentation/navigation/editor_request.h"
#include "features/edit/task/edit_task_inputs.h"
#include "features/edit/task/task_main_tab_view.h"
#include "features/edit/task/task_resources_tab_view.h"
#include "features/shared/popup/object_selection_options.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

// What the task editor reaches outside itself; the shell fills it from its registrations.
struct TaskDialogDependencies
{
    EditTaskDependencies editor;
    // The date-time pickers, the clock format and the default times of the general tab (its rule
    // queries come from the editor's state holder).
    TaskMainTabDependencies mainTab;
    // The project and context picker.
    ObjectSelectionDialog pickObject;
    // The store checks, the device picker and the recorder of the files tab.
    TaskResourcesDependencies resources;
    // The attachment store picker for a kind, opened with the task's row id (none for a new task)
    // and the editor's current rows of that kind; none when closed without saving.
    std::function<QCoro::Task<std::optional<StoredAttachmentsChange>>(
        QWidget *context, ResourceListType type, std::optional<qint64> taskId,
        QList<ResourceFileContainer> currentRows)>
        pickStored;
};

// The named arguments of the task editor's entry.
struct ShowTaskDialogOptions
{
    QList<SharedAttachment> attachments; // files handed over from outside
    std::optional<QString> contextUuid; // a new task's context
    std::optional<QString> editTaskUuid; // none: a new task
    std::optional<QDateTime> endDate; // proposed end day; its time becomes the default end time
    bool isFavorite = false;
    std::optional<QString> memo;
    std::optional<QString> projectUuid;
    std::optional<QDateTime> selectedDate;
    bool showMemo = false;
    bool showResources = false;
    std::optional<QString> title;
};

// The single entry through which a task is created or edited: reads what the editor needs (the
// task, its project, contexts, the default end time, the handed-over files and the stored
// attachments), then shows EditTaskScreen in the modal panel over `context`'s window. An unknown
// task opens the editor for a new one; an unknown project means none. Completes once the editor is
// shown, not when it closes.
QCoro::Task<> showTaskDialog(QWidget *context, TaskDialogDependencies services,
                             ShowTaskDialogOptions options);

// The values of the entry that EditTaskScreen derives: the end day at the default end time's hour
// and minute, and the start of the selected day.
std::optional<QDateTime> taskDialogEndDate(const std::optional<QDateTime> &endDate,
                                           const QDateTime &defaultEndTime);
std::optional<QDateTime> taskDialogSelectedDay(const std::optional<QDateTime> &selectedDate);
