/*
 * Renders a task card event as one line of text, with its name and its main fields. toString
 * visits the variant and chooses a template by the event's type, while the helpers turn flags,
 * optional dates and file lists into text. File contents are not printed, only names.
 */
#include "features/task_view/presentation/bloc/task_view_event.h"

#include <type_traits>

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A missing date prints as "null", while an invalid QDateTime gives an empty text. A UTC value
// prints like 2024-03-05T09:30:00Z, without milliseconds.
QString dateText(const std::optional<QDateTime> &date)
{
    return date ? date->toString(Qt::ISODate) : QStringLiteral("null");
}

// Two files give "[a.png, b.png]" and an empty list gives "[]". Names are not quoted, so a comma
// inside a name looks like a separator.
QString fileNames(const QList<PlatformFileData> &files)
{
    QStringList names;
    for (const PlatformFileData &file : files)
        names.append(file.fileName);
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Takes the name from the container's file data, not from its resource, so it also works for a
// container that has no resource.
QString containerNames(const QList<ResourceFileContainer> &containers)
{
    QStringList names;
    for (const ResourceFileContainer &container : containers)
        names.append(container.fileData.fileName);
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Takes the shared base by reference, so the four picker events fit without a copy. The base does
// not know which event it belongs to, hence the name as a parameter.
QString change(const char *name, const TaskViewResourceChange &event)
{
    // Both lists go into a single arg call, which replaces the markers in one pass. With chained
    // calls, a file named "%3" in the first list would be taken for the next marker.
    return QStringLiteral("%1(attachedFiles: %2, detachedFiles: %3)")
        .arg(QLatin1String(name), containerNames(event.attachedFiles), containerNames(event.detachedFiles));
}

} // namespace

QString toString(const TaskViewEvent &event)
{
    // The branches must be `if constexpr`: each reads fields that only its own event type has, and
    // the others are discarded at compile time. The final else stands for
    // TaskViewHandleDroppedFilesEvent without testing for it. A new event type with a matching
    // `files` list would compile and be printed under that name, so give it a branch of its own
    // above the else.
    const QString body = std::visit(
        [](const auto &e) -> QString {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, TaskViewRequestDataEvent>)
                return QStringLiteral("requestData()");
            else if constexpr (std::is_same_v<E, TaskViewDeleteEvent>)
                return QStringLiteral("delete(uuid: %1)").arg(e.uuid);
            else if constexpr (std::is_same_v<E, TaskViewToggleCompletionEvent>)
                return QStringLiteral("toggleCompletion(uuid: %1, isComplete: %2)")
                    .arg(e.uuid, boolText(e.isComplete));
            else if constexpr (std::is_same_v<E, TaskViewToggleFavoriteEvent>)
                return QStringLiteral("toggleFavorite(uuid: %1, isFavorite: %2)")
                    .arg(e.uuid, boolText(e.isFavorite));
            else if constexpr (std::is_same_v<E, TaskViewToggleChecklistEvent>)
                return QStringLiteral("toggleChecklist(uuid: %1)").arg(e.uuid);
            else if constexpr (std::is_same_v<E, TaskViewParentChangedEvent>)
                return QStringLiteral("parentChanged(uuid: %1, selectionItem: %2)")
                    .arg(e.uuid, e.selectionItem.uuid);
            else if constexpr (std::is_same_v<E, TaskViewDateTimeChangedEvent>)
                return QStringLiteral("dateTimeChanged(uuid: %1, dateTime: %2)")
                    .arg(e.uuid, dateText(e.dateTime));
            else if constexpr (std::is_same_v<E, TaskViewSkipRepetitionEvent>)
                return QStringLiteral("skipRepetition()");
            else if constexpr (std::is_same_v<E, TaskViewSkipOverdueRepetitionsEvent>)
                return QStringLiteral("skipOverdueRepetitions()");
            else if constexpr (std::is_same_v<E, TaskViewExportToCalendarEvent>)
                return QStringLiteral("exportToCalendar()");
            else if constexpr (std::is_same_v<E, TaskViewArchiveTaskEvent>)
                return QStringLiteral("archiveTask()");
            else if constexpr (std::is_same_v<E, TaskViewCancelTaskEvent>)
                return QStringLiteral("cancelTask()");
            else if constexpr (std::is_same_v<E, TaskViewActivateTaskEvent>)
                return QStringLiteral("activateTask()");
            else if constexpr (std::is_same_v<E, TaskViewAttachFilesEvent>)
                return QStringLiteral("attachFiles(files: %1)").arg(fileNames(e.files));
            else if constexpr (std::is_same_v<E, TaskViewAttachAudioNoteEvent>)
                return QStringLiteral("attachAudioNote(fileData: %1)").arg(e.fileData.fileName);
            else if constexpr (std::is_same_v<E, TaskViewAttachImagesEvent>)
                return QStringLiteral("attachImages(files: %1)").arg(fileNames(e.files));
            else if constexpr (std::is_same_v<E, TaskViewAttachVideosEvent>)
                return QStringLiteral("attachVideos(files: %1)").arg(fileNames(e.files));
            else if constexpr (std::is_same_v<E, TaskViewDetachResourceEvent>)
                return QStringLiteral("detachResource(resource: %1)").arg(e.resource.uuid);
            else if constexpr (std::is_same_v<E, TaskViewDeleteResourceEvent>)
                return QStringLiteral("deleteResource(rfContainer: %1)").arg(e.rfContainer.fileData.fileName);
            else if constexpr (std::is_same_v<E, TaskViewSaveFileEvent>)
                return QStringLiteral("saveFile(fileName: %1, originalFileName: %2, newFilePath: %3)")
                    .arg(e.fileName, e.originalFileName, e.newFilePath);
            else if constexpr (std::is_same_v<E, TaskViewChangeFilesEvent>)
                return change("changeFiles", e);
            else if constexpr (std::is_same_v<E, TaskViewChangeAudioNotesEvent>)
                return change("changeAudioNotes", e);
            else if constexpr (std::is_same_v<E, TaskViewChangeImagesEvent>)
                return change("changeImages", e);
            else if constexpr (std::is_same_v<E, TaskViewChangeVideosEvent>)
                return change("changeVideos", e);
            else if constexpr (std::is_same_v<E, TaskViewToggleFileDragOverEvent>)
                return QStringLiteral("toggleFileDragOver(isFileDragOver: %1)")
                    .arg(boolText(e.isFileDragOver));
            else
                return QStringLiteral("handleDroppedFiles(files: %1)").arg(fileNames(e.files));
        },
        event);
    // The prefix is added once here, so the branches return only the part after the dot, such as
    // "cancelTask()".
    return QStringLiteral("TaskViewEvent.") + body;
}
