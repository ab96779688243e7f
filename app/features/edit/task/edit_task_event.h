/*
 * Each user action or loading step in the editor is a plain struct holding its data by value, and
 * the std::variant at the end closes the set. The type held in the variant selects the handling,
 * so structs with equal fields still mean different things, and a struct left out of the variant
 * cannot travel as an EditTaskEvent. Empty structs carry only the request, so their effect depends
 * on the state at handling time. EditTaskScreen adds ETInitColorContextsEvent and
 * ETInitChecklistsEvent before it builds the body.
 */
#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "core/domain/model/checklist_item_data.h"
#include "core/domain/model/repetition.h"
#include "core/domain/model/resource_file_container.h"
#include "features/shared/popup/selection_list_item.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QStringList>

#include <optional>
#include <variant>

// The events of the task editor's state holder (EditTaskBloc), one small value type each.

struct ETInitColorContextsEvent
{ };
struct ETTitleChangedEvent
{
    QString title;
};
// No item: no project.
struct ETParentChangedEvent
{
    std::optional<SelectionListItem> item;
};
struct ETFavoriteChangedEvent
{
    bool isFavorite = false;
};
struct ETStatusChangedEvent
{
    // Starts as true like EditTaskState::isActive, so a default-built event describes an active
    // task.
    bool isActive = true;
};
struct ETMemoChangedEvent
{
    QString memo;
};
// Writes the task; a holder saves once.
struct ETSaveEvent
{ };
struct ETStartDateChangedEvent
{
    // An empty optional says there is no date, which is distinct from a null QDateTime inside a
    // filled optional.
    std::optional<QDateTime> date;
};
struct ETEndDateChangedEvent
{
    std::optional<QDateTime> date;
};
// No type: the task stops recurring.
struct ETRepetitionTypeChangedEvent
{
    std::optional<RepetitionType> type;
};
// Carries no amount, so the new period has to be worked out from the current one; two of these
// events are two requests.
struct ETRepetitionPeriodIncrementedEvent
{ };
struct ETRepetitionPeriodDecrementedEvent
{ };
struct ETRepetitionCountIncrementedEvent
{ };
struct ETRepetitionCountDecrementedEvent
{ };
struct ETRepetitionDeadlineDateChangedEvent
{
    // Not optional, unlike the start and end dates; a default-built event holds a null QDateTime.
    QDateTime date;
};
struct ETRepetitionWeekdayAddedEvent
{
    int weekday = 1; // 1 = Monday ... 7 = Sunday
};
struct ETRepetitionWeekdayRemovedEvent
{
    // Uses the numbering of ETRepetitionWeekdayAddedEvent, so the default means Monday; the int
    // itself does not enforce the range 1 to 7.
    int weekday = 1;
};
struct ETContextsChangedEvent
{
    QList<SelectionListItem> items;
};
struct ETContextRemovedEvent
{
    SelectionListItem item;
};
struct ETPriorityContextAddedEvent
{
    SelectionListItem item;
};
// Needs no item because the state keeps at most one priority context.
struct ETPriorityContextRemovedEvent
{ };
struct ETColorContextAddedEvent
{
    SelectionListItem item;
};
struct ETColorContextRemovedEvent
{ };
struct ETInitRemindersEvent
{ };
struct ETInitChecklistsEvent
{ };
struct ETEditChecklistEvent
{
    ChecklistItemData checklist;
};
struct ETAddChecklistEvent
{ };
struct ETDeleteChecklistEvent
{
    ChecklistItemData checklist;
};
struct ETToggleChecklistEvent
{
    ChecklistItemData checklist;
    // States the value explicitly, so the current one need not be read to know the wanted result.
    bool isSelected = false;
};
struct ETChecklistTitleChangedEvent
{
    QString title;
};
struct ETChecklistSortOrderChangedEvent
{
    // The order is the list order itself: the first uuid belongs to the first item.
    QStringList uuids;
};
struct ETAttachFilesEvent
{
    QList<PlatformFileData> files;
};
struct ETDetachFileEvent
{
    // A position, not an identity: after index 0 leaves a list of three, the row that was at 2 is
    // at 1, so an index read earlier points elsewhere.
    int index = 0;
};
// `isRecording`: a note recorded in the editor, a temporary file that the holder deletes once the
// save has imported it or when the editor closes unsaved.
struct ETAttachAudioNoteEvent
{
    PlatformFileData fileData;
    // False by default, so a file is treated as a temporary recording only when the sender says
    // so.
    bool isRecording = false;
};
struct ETDetachAudioNoteEvent
{
    int index = 0;
};
struct ETAttachImagesEvent
{
    QList<PlatformFileData> files;
};
struct ETDetachImageEvent
{
    int index = 0;
};
struct ETAttachVideosEvent
{
    QList<PlatformFileData> files;
};
struct ETDetachVideoEvent
{
    int index = 0;
};
// The attachment picker's result for one kind.
struct ETChangeAttachedFilesEvent
{
    // Additions and removals travel in one event, so a picker result can be applied as one change;
    // either list may be empty.
    QList<ResourceFileContainer> attachedFiles;
    QList<ResourceFileContainer> detachedFiles;
};
struct ETChangeAttachedAudioNotesEvent
{
    QList<ResourceFileContainer> attachedFiles;
    QList<ResourceFileContainer> detachedFiles;
};
struct ETChangeAttachedImagesEvent
{
    QList<ResourceFileContainer> attachedFiles;
    QList<ResourceFileContainer> detachedFiles;
};
struct ETChangeAttachedVideosEvent
{
    QList<ResourceFileContainer> attachedFiles;
    QList<ResourceFileContainer> detachedFiles;
};
struct ETHandleDroppedFilesEvent
{
    // One list without a kind, unlike the attach events, so the kind has to be found from each
    // file.
    QList<PlatformFileData> files;
};

using EditTaskEvent = std::variant<
    ETInitColorContextsEvent, ETTitleChangedEvent, ETParentChangedEvent, ETFavoriteChangedEvent,
    ETStatusChangedEvent, ETMemoChangedEvent, ETSaveEvent, ETStartDateChangedEvent, ETEndDateChangedEvent,
    ETRepetitionTypeChangedEvent, ETRepetitionPeriodIncrementedEvent, ETRepetitionPeriodDecrementedEvent,
    ETRepetitionCountIncrementedEvent, ETRepetitionCountDecrementedEvent,
    ETRepetitionDeadlineDateChangedEvent, ETRepetitionWeekdayAddedEvent, ETRepetitionWeekdayRemovedEvent,
    ETContextsChangedEvent, ETContextRemovedEvent, ETPriorityContextAddedEvent, ETPriorityContextRemovedEvent,
    ETColorContextAddedEvent, ETColorContextRemovedEvent, ETInitRemindersEvent, ETInitChecklistsEvent,
    ETEditChecklistEvent, ETAddChecklistEvent, ETDeleteChecklistEvent, ETToggleChecklistEvent,
    ETChecklistTitleChangedEvent, ETChecklistSortOrderChangedEvent, ETAttachFilesEvent, ETDetachFileEvent,
    ETAttachAudioNoteEvent, ETDetachAudioNoteEvent, ETAttachImagesEvent, ETDetachImageEvent,
    ETAttachVideosEvent, ETDetachVideoEvent, ETChangeAttachedFilesEvent, ETChangeAttachedAudioNotesEvent,
    ETChangeAttachedImagesEvent, ETChangeAttachedVideosEvent, ETHandleDroppedFilesEvent>;
