// The task editor's attachment handlers. They only keep books; the save imports, links and
// unlinks. Every row knows what it stands for (TaskAttachmentBook), so detaching a row or
// deselecting an attachment in the picker always acts on that very entry.
#include "features/edit/task/edit_task_bloc.h"
#include "features/lists/common/file_dropped_sound_usecase.h"
#include "features/shared/file_drop/file_categorizer_mixin.h"
#include "features/shared/files/audio_file_helper.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <qcoro/qcorofuture.h>

#include <chrono>

namespace {

// The size of the readable file at `path`; none when it cannot be read.
std::optional<qint64> readableSize(const QString &path)
{
    // Directories are refused along with missing and unreadable files, because isFile is false for
    // them.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return std::nullopt;
    return info.size();
}

// One batch split in two, each part in the order of the input. The handlers attach the first and
// report the second by name.
struct Measured
{
    QList<std::pair<PlatformFileData, qint64>> readable;
    QStringList unreadable; // names
};

// Each file's size, measured off the UI thread; a file without a readable source is left out.
QCoro::Task<Measured> measure(QList<PlatformFileData> files)
{
    Measured result;
    for (const PlatformFileData &file : std::as_const(files)) {
        // A file without a path counts as unreadable at once, without a trip to a worker thread.
        const QString path = file.path.value_or(QString());
        // The files are measured one after another, each wait ending before the next begins, so
        // the rows later appear in the order the user chose them.
        const std::optional<qint64> size =
            path.isEmpty() ? std::nullopt : co_await QtConcurrent::run(readableSize, path);
        if (size)
            result.readable.append({ file, *size });
        else
            result.unreadable.append(file.fileName);
    }
    co_return result;
}

// Whole seconds, cut off and not rounded: 61.9 seconds gives 61. An unknown duration becomes 0, so
// a note whose length cannot be read is still attached.
QCoro::Task<int> durationSeconds(PlatformFileData file)
{
    const std::optional<AudioFileHelper::Duration> duration = co_await AudioFileHelper::getDuration(file);
    co_return duration ? int(std::chrono::duration_cast<std::chrono::seconds>(*duration).count()) : 0;
}

// The size comes from the resource's metadata; if that cannot be read, from the file data, and
// failing that it is 0. The resource is dereferenced without a check, so callers must test
// container.resource first.
FileDisplayData pickedFileRow(const ResourceFileContainer &container)
{
    qint64 size = 0;
    try {
        size = QVFileResource(*container.resource).fileSize();
    } catch (const ResourceMetaDataException &) {
        size = container.fileData.fileSize.value_or(0);
    }
    return { container.fileData.fileName, size };
}

} // namespace

// --- new files ---

QCoro::Task<> EditTaskBloc::handle(ETAttachFilesEvent event)
{
    // The bloc can be destroyed while the sizes are measured. Members may be touched only after
    // this pointer has been checked again; the other handlers that wait follow the same pattern.
    QPointer<EditTaskBloc> self(this);
    const Measured measured = co_await measure(event.files);
    if (!self)
        co_return;
    // The book is changed first and the rows in the state are then derived from it. A new file has
    // no stored resource yet, hence the nullopt.
    for (const auto &[file, size] : measured.readable)
        m_files.append({ AttachmentSource::added, file, std::nullopt, { file.fileName, size } });
    // The state is read after the wait, so changes made by other handlers in the meantime are
    // kept.
    EditTaskState next = withAttachmentRows(state());
    // Set even when empty, which clears the names reported by an earlier batch.
    next.unreadableFiles = measured.unreadable;
    emitState(std::move(next));
}

QCoro::Task<> EditTaskBloc::handle(ETAttachAudioNoteEvent event)
{
    QPointer<EditTaskBloc> self(this);
    const Measured measured = co_await measure({ event.fileData });
    // The duration is read only for a file that passed the size check. Both waits lie before the
    // single check of self, and no member is touched between them.
    const int seconds = measured.readable.isEmpty() ? 0 : co_await durationSeconds(event.fileData);
    if (!self)
        co_return;
    if (!measured.readable.isEmpty()) {
        // Only recordings are remembered here, since they are temporary files the bloc has to look
        // after; a note chosen from disk belongs to the user.
        if (event.isRecording)
            m_recordings.append(event.fileData);
        m_audioNotes.append(
            { AttachmentSource::added, event.fileData, std::nullopt, { event.fileData.fileName, seconds } });
    }
    EditTaskState next = withAttachmentRows(state());
    next.unreadableFiles = measured.unreadable;
    emitState(std::move(next));
}

QCoro::Task<> EditTaskBloc::handle(ETAttachImagesEvent event)
{
    QPointer<EditTaskBloc> self(this);
    const Measured measured = co_await measure(event.files);
    if (!self)
        co_return;
    // The size served only to prove the file readable; the row displays the file data itself.
    for (const auto &[file, size] : measured.readable)
        m_images.append({ AttachmentSource::added, file, std::nullopt, file });
    EditTaskState next = withAttachmentRows(state());
    next.unreadableFiles = measured.unreadable;
    emitState(std::move(next));
}

QCoro::Task<> EditTaskBloc::handle(ETAttachVideosEvent event)
{
    QPointer<EditTaskBloc> self(this);
    const Measured measured = co_await measure(event.files);
    if (!self)
        co_return;
    for (const auto &[file, size] : measured.readable)
        m_videos.append({ AttachmentSource::added, file, std::nullopt, file });
    EditTaskState next = withAttachmentRows(state());
    next.unreadableFiles = measured.unreadable;
    emitState(std::move(next));
}

// --- detaching a row ---

QCoro::Task<> EditTaskBloc::handle(ETDetachFileEvent event)
{
    // The index is the row's position as shown, so the book and the displayed list must keep the
    // same order. The same holds for the three handlers below.
    m_files.detach(event.index);
    emitState(withAttachmentRows(state()));
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETDetachAudioNoteEvent event)
{
    m_audioNotes.detach(event.index);
    emitState(withAttachmentRows(state()));
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETDetachImageEvent event)
{
    m_images.detach(event.index);
    emitState(withAttachmentRows(state()));
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETDetachVideoEvent event)
{
    m_videos.detach(event.index);
    emitState(withAttachmentRows(state()));
    co_return;
}

// --- the attachment picker's result ---

QCoro::Task<> EditTaskBloc::handle(ETChangeAttachedFilesEvent event)
{
    // Entries without a resource are skipped in both loops, because the book finds stored
    // attachments by their resource. Deselecting runs before picking, so a resource named in both
    // lists is picked last.
    for (const ResourceFileContainer &container : std::as_const(event.detachedFiles)) {
        if (container.resource)
            m_files.deselect(*container.resource);
    }
    for (const ResourceFileContainer &container : std::as_const(event.attachedFiles)) {
        if (container.resource)
            m_files.pick(*container.resource, pickedFileRow(container));
    }
    emitState(withAttachmentRows(state()));
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETChangeAttachedAudioNotesEvent event)
{
    // The durations are read before any book changes.
    QPointer<EditTaskBloc> self(this);
    QList<int> durations;
    // One duration is stored for each container, even for one without a resource that is skipped
    // later. This keeps durations.at(i) in step with attachedFiles.at(i) below.
    for (const ResourceFileContainer &container : std::as_const(event.attachedFiles))
        durations.append(co_await durationSeconds(container.fileData));
    if (!self)
        co_return;
    // From here on nothing waits, so the book goes from the old selection to the new one in a
    // single step.
    for (const ResourceFileContainer &container : std::as_const(event.detachedFiles)) {
        if (container.resource)
            m_audioNotes.deselect(*container.resource);
    }
    for (int i = 0; i < event.attachedFiles.size(); ++i) {
        const ResourceFileContainer &container = event.attachedFiles.at(i);
        if (container.resource)
            m_audioNotes.pick(*container.resource, { container.fileData.fileName, durations.at(i) });
    }
    emitState(withAttachmentRows(state()));
}

QCoro::Task<> EditTaskBloc::handle(ETChangeAttachedImagesEvent event)
{
    for (const ResourceFileContainer &container : std::as_const(event.detachedFiles)) {
        if (container.resource)
            m_images.deselect(*container.resource);
    }
    for (const ResourceFileContainer &container : std::as_const(event.attachedFiles)) {
        // The picker's file data becomes the row as it is; images and videos need neither a size
        // nor a duration.
        if (container.resource)
            m_images.pick(*container.resource, container.fileData);
    }
    emitState(withAttachmentRows(state()));
    co_return;
}

QCoro::Task<> EditTaskBloc::handle(ETChangeAttachedVideosEvent event)
{
    for (const ResourceFileContainer &container : std::as_const(event.detachedFiles)) {
        if (container.resource)
            m_videos.deselect(*container.resource);
    }
    for (const ResourceFileContainer &container : std::as_const(event.attachedFiles)) {
        if (container.resource)
            m_videos.pick(*container.resource, container.fileData);
    }
    emitState(withAttachmentRows(state()));
    co_return;
}

// --- a drop ---

QCoro::Task<> EditTaskBloc::handle(ETHandleDroppedFilesEvent event)
{
    // Every kind the drop carries is attached (in the order file, audio, image, video), each as
    // its own event after this one.
    bool any = false;
    QList<FileCategorizerMixin::Category> kinds = FileCategorizerMixin::categorizeFiles(event.files);
    const QList<AttachedFileType> order = { AttachedFileType::file, AttachedFileType::audio,
                                            AttachedFileType::image, AttachedFileType::video };
    // The outer loop fixes the order whatever order the categorizer returns. If it lists video
    // before image, the images are still added first.
    for (const AttachedFileType kind : order) {
        for (const auto &[type, files] : std::as_const(kinds)) {
            if (type != kind || files.isEmpty())
                continue;
            any = true;
            switch (type) {
            case AttachedFileType::file:
                add(ETAttachFilesEvent { files });
                break;
            case AttachedFileType::audio:
                // The audio event carries a single file, so three dropped audio files become three
                // events. The false marks them as not recorded, which keeps the user's own files
                // out of m_recordings.
                for (const PlatformFileData &file : files)
                    add(ETAttachAudioNoteEvent { file, false });
                break;
            case AttachedFileType::image:
                add(ETAttachImagesEvent { files });
                break;
            case AttachedFileType::video:
                add(ETAttachVideosEvent { files });
                break;
            }
        }
    }
    // At most one sound is played for each drop, however many kinds it holds, and none when
    // nothing was attached. Its task is not awaited, so the handler ends without waiting for the
    // playback.
    if (any) {
        auto sound = FileDroppedSoundUsecase().exec(m_services.settings);
        Q_UNUSED(sound);
    }
    co_return;
}
