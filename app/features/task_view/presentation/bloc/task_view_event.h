/*
 * Defines the requests the task card can make, one plain struct each, joined in the variant
 * TaskViewEvent. TaskViewBloc and toString tell them apart by type, so a new event needs an entry
 * in the variant and a branch in both. Events without a uuid act on the task the card shows.
 */
#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "core/domain/model/qv_resource.h"
#include "core/domain/model/resource_file_container.h"
#include "features/shared/popup/selection_list_item.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <variant>

struct TaskViewRequestDataEvent
{ };
struct TaskViewDeleteEvent
{
    QString uuid;
};
struct TaskViewToggleCompletionEvent
{
    QString uuid;
    // The completed flag before the toggle.
    bool isComplete = false;
};
struct TaskViewToggleFavoriteEvent
{
    QString uuid;
    // The new value.
    bool isFavorite = false;
};
struct TaskViewToggleChecklistEvent
{
    QString uuid; // of the checklist item
};
struct TaskViewParentChangedEvent
{
    QString uuid;
    // The chosen parent; the bloc uses only its uuid.
    SelectionListItem selectionItem;
};
struct TaskViewDateTimeChangedEvent
{
    QString uuid;
    // The new end. Empty clears both the start and the end.
    std::optional<QDateTime> dateTime;
};
struct TaskViewSkipRepetitionEvent
{ };
// Overdue is measured against the moment the bloc handles the event, not when it was sent.
struct TaskViewSkipOverdueRepetitionsEvent
{ };
struct TaskViewExportToCalendarEvent
{ };
struct TaskViewArchiveTaskEvent
{ };
struct TaskViewCancelTaskEvent
{ };
// May leave the task unchanged and report a cancelled parent in the state instead.
struct TaskViewActivateTaskEvent
{ };
struct TaskViewAttachFilesEvent
{
    QList<PlatformFileData> files;
};
struct TaskViewAttachAudioNoteEvent
{
    PlatformFileData fileData;
};
struct TaskViewAttachImagesEvent
{
    QList<PlatformFileData> files;
};
struct TaskViewAttachVideosEvent
{
    QList<PlatformFileData> files;
};
struct TaskViewDetachResourceEvent
{
    QVResource resource;
};
struct TaskViewDeleteResourceEvent
{
    ResourceFileContainer rfContainer;
};
struct TaskViewSaveFileEvent
{
    QString fileName; // the shown name; the copy does not use it
    QString originalFileName; // the stored file
    QString newFilePath;
};
// One picker result: what was attached and what detached.
struct TaskViewResourceChange
{
    // Entries without a stored resource id are skipped when the change is carried out, in both
    // lists.
    QList<ResourceFileContainer> attachedFiles;
    QList<ResourceFileContainer> detachedFiles;
};
// This and the next three add no fields. They are separate types so that toString can name the
// picker, while the bloc handles them all through the base.
struct TaskViewChangeFilesEvent : TaskViewResourceChange
{ };
struct TaskViewChangeAudioNotesEvent : TaskViewResourceChange
{ };
struct TaskViewChangeImagesEvent : TaskViewResourceChange
{ };
struct TaskViewChangeVideosEvent : TaskViewResourceChange
{ };
struct TaskViewToggleFileDragOverEvent
{
    bool isFileDragOver = false;
};
struct TaskViewHandleDroppedFilesEvent
{
    // May mix kinds; the bloc sorts them and saves each kind separately.
    QList<PlatformFileData> files;
};

using TaskViewEvent =
    std::variant<TaskViewRequestDataEvent, TaskViewDeleteEvent, TaskViewToggleCompletionEvent,
                 TaskViewToggleFavoriteEvent, TaskViewToggleChecklistEvent, TaskViewParentChangedEvent,
                 TaskViewDateTimeChangedEvent, TaskViewSkipRepetitionEvent,
                 TaskViewSkipOverdueRepetitionsEvent, TaskViewExportToCalendarEvent, TaskViewArchiveTaskEvent,
                 TaskViewCancelTaskEvent, TaskViewActivateTaskEvent, TaskViewAttachFilesEvent,
                 TaskViewAttachAudioNoteEvent, TaskViewAttachImagesEvent, TaskViewAttachVideosEvent,
                 TaskViewDetachResourceEvent, TaskViewDeleteResourceEvent, TaskViewSaveFileEvent,
                 TaskViewChangeFilesEvent, TaskViewChangeAudioNotesEvent, TaskViewChangeImagesEvent,
                 TaskViewChangeVideosEvent, TaskViewToggleFileDragOverEvent, TaskViewHandleDroppedFilesEvent>;

// "TaskViewEvent.requestData()", "TaskViewEvent.delete(uuid: t1)".
QString toString(const TaskViewEvent &event);
