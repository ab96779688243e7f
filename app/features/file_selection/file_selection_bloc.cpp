/*
 * Keeps the picker's choices as two lists of differences from the attachments the task carries:
 * files to attach and files to detach. A select event toggles one file; a request event reads the
 * carried and the listed files again and prunes the choices that no longer fit, so the others
 * survive a refresh. Both end by emitting a whole new state.
 */
#include "features/file_selection/file_selection_bloc.h"

FileSelectionBloc::FileSelectionBloc(FileSelectionListType listType, std::optional<qint64> taskId,
                                     FileSelectionSource source,
                                     std::optional<QList<ResourceFileContainer>> initialFiles,
                                     QObject *parent)
    : Bloc(FileSelectionState {}, parent)
    , m_listType(listType)
    , m_taskId(taskId)
    , m_source(std::move(source))
    , m_initialFiles(std::move(initialFiles))
{ }

FileSelectionState FileSelectionBloc::toggled(const FileSelectionState &state,
                                              const ResourceFileContainer &file)
{
    FileSelectionState next = state;
    const auto same = [&file](const ResourceFileContainer &other) {
        return FileSelectionState::sameAttachment(other, file);
    };
    // With A carried, a first toggle puts A in detachedFiles and a second takes it out; a new B
    // goes into attachedFiles and out again. A file therefore never enters both lists.
    if (FileSelectionState::contains(next.attachedFiles, file))
        next.attachedFiles.removeIf(same);
    else if (FileSelectionState::contains(next.detachedFiles, file))
        next.detachedFiles.removeIf(same);
    else if (FileSelectionState::contains(next.initialFiles, file))
        next.detachedFiles.append(file);
    else
        next.attachedFiles.append(file);
    return next;
}

QCoro::Task<> FileSelectionBloc::onEvent(FileSelectionEvent event)
{
    if (std::holds_alternative<FsRequestDataEvent>(event))
        co_await requestData();
    else if (auto *select = std::get_if<FsSelectItemEvent>(&event))
        emit(toggled(state(), select->fileItem));
}

QCoro::Task<> FileSelectionBloc::requestData()
{
    // Nothing is listed for `all`, and a task carries nothing of it or of `media` as one kind.
    const bool listsNothing = m_listType == FileSelectionListType::all;
    QList<ResourceFileContainer> initial;
    // An empty list still counts as given: the task then carries nothing, and the stored
    // attachments are not read.
    if (m_initialFiles)
        initial = *m_initialFiles;
    else if (m_taskId && !listsNothing && m_listType != FileSelectionListType::media && m_source.taskFiles)
        initial = co_await m_source.taskFiles(m_listType, *m_taskId);
    ListInfo stored;
    if (!listsNothing && m_source.storedFiles)
        stored = co_await m_source.storedFiles(m_listType);

    // Read only after the awaits, so that changes emitted while the files were being fetched are
    // not overwritten.
    FileSelectionState next = state();
    next.isLoading = false;
    next.listType = FileSelectionListType::all;
    next.sections = stored.sections;
    next.items = stored.items;
    next.initialFiles = initial;
    // A pick whose attachment has gone meanwhile (deleted, or no longer local) is dropped.
    QList<ResourceFileContainer> listed;
    for (const ListItemRef &item : std::as_const(stored.items))
        if (const auto *row = dynamic_cast<const ResourceContainerItem *>(item.get()); row && row->data)
            listed.append(*row->data);
    next.attachedFiles.removeIf(
        [&listed](const ResourceFileContainer &file) { return !FileSelectionState::contains(listed, file); });
    // An un-pick must also still be among the carried files; otherwise there is nothing left to
    // detach.
    next.detachedFiles.removeIf([&listed, &initial](const ResourceFileContainer &file) {
        return !FileSelectionState::contains(listed, file) || !FileSelectionState::contains(initial, file);
    });
    emit(std::move(next));
}
