#pragma once

#include "core/common/required.h"
#include "core/domain/file_storage/platform_file_data.h"
#include "core/domain/model/qv_enums.h"
#include "core/domain/model/resource_file_container.h"
#include "features/edit/domain/audio_note_display_data.h"
#include "features/shared/edit/file_display_data.h"
#include "features/shared/edit/scroll_tab_view.h"
#include "features/shared/files/resource_list_type.h"

#include <QtCore/QPointer>
#include <qcoro/qcorotask.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class AddResourceButton;
class EditHeader;
class FileStorage;
class QTimer;
class QVBoxLayout;
class QWidget;

// What the files tab shows of the task editor's state, in the order of the lists.
struct TaskResourcesModel
{
    QList<AudioNoteDisplayData> audioNotes;
    QList<PlatformFileData> images;
    QList<PlatformFileData> videos;
    QList<FileDisplayData> files;
};

// What the attachment picker answers after "save_title": the stored attachments picked and
// un-picked.
struct StoredAttachmentsChange
{
    QList<ResourceFileContainer> attachedFiles;
    QList<ResourceFileContainer> detachedFiles;
};

// What the files tab reaches outside itself, handed in by its host.
struct TaskResourcesDependencies
{
    // Answers whether the attachment store holds files of a kind; none (a tab shown on its own):
    // never asked, every add button runs its device action.
    std::optional<Required<FileStorage>> storage;
    // The system picker for several files; none: the shared picker with its size limit.
    std::function<QCoro::Task<QList<PlatformFileData>>(QWidget *context, PickerFileType type)> pickFiles;
    // The audio recorder: the recording, or none when cancelled; none: recording is not offered
    // (the audio button then opens the store picker when the store has audio, else nothing).
    std::function<QCoro::Task<std::optional<PlatformFileData>>(QWidget *context)> recordAudio;
    // The attachment store picker for a kind (the host knows the task and the editor's current
    // rows); none when closed without saving.
    std::function<QCoro::Task<std::optional<StoredAttachmentsChange>>(QWidget *context,
                                                                      ResourceListType type)>
        pickStored;
};

// The files tab of the task editor: the description, the four add buttons (file, audio, photo,
// video) and the lists of audio notes, images, videos and files, in this fixed order; an empty list
// takes no room. A button's menu offers the device (for audio, the recorder) and the attachment
// store when the store check of this build answered that the store has files of its kind; before
// that answer, or without such files, the device action starts at once. Detaching asks first. The
// tab changes nothing itself: every action is reported through the signal named after the editor's
// event, and the host hands the new lists to `setModel`.
class TaskResourcesTabView : public ScrollTabView
{
    Q_OBJECT

public:
    enum class Kind { file, audio, image, video };

    TaskResourcesTabView(TaskResourcesModel model, TaskResourcesDependencies services,
                         QWidget *parent = nullptr);

    void setModel(const TaskResourcesModel &model);
    const TaskResourcesModel &model() const { return m_model; }

    AddResourceButton *addButton(Kind kind) const { return m_buttons[static_cast<size_t>(kind)]; }
    // The answer of the store check of a kind, none while it is awaited.
    std::optional<bool> storeHas(Kind kind) const { return m_storeHas[static_cast<size_t>(kind)]; }
    // The list block of a kind (its caption and rows).
    QWidget *listBlock(Kind kind) const { return m_blocks[static_cast<size_t>(kind)]; }
    // The rows of a list: audio and file rows, or image and video thumbnails.
    QList<QWidget *> rows(Kind kind) const;

    // Runs the kind's detach confirmation for the row at `index`.
    void confirmDetach(Kind kind, int index);

protected:
    void showEvent(QShowEvent *event) override;

Q_SIGNALS:
    void attachFiles(const QList<PlatformFileData> &files);
    void attachAudioNote(const PlatformFileData &fileData);
    void attachImages(const QList<PlatformFileData> &files);
    void attachVideos(const QList<PlatformFileData> &files);
    void changeAttachedFiles(const QList<ResourceFileContainer> &attachedFiles,
                             const QList<ResourceFileContainer> &detachedFiles);
    void changeAttachedAudioNotes(const QList<ResourceFileContainer> &attachedFiles,
                                  const QList<ResourceFileContainer> &detachedFiles);
    void changeAttachedImages(const QList<ResourceFileContainer> &attachedFiles,
                              const QList<ResourceFileContainer> &detachedFiles);
    void changeAttachedVideos(const QList<ResourceFileContainer> &attachedFiles,
                              const QList<ResourceFileContainer> &detachedFiles);
    void detachFile(int index);
    void detachAudioNote(int index);
    void detachImage(int index);
    void detachVideo(int index);

private:
    static QCoro::Task<> checkStore(QPointer<TaskResourcesTabView> self, Kind kind);
    static QCoro::Task<> fromDevice(QPointer<TaskResourcesTabView> self, Kind kind);
    static QCoro::Task<> fromStore(QPointer<TaskResourcesTabView> self, Kind kind);
    static QCoro::Task<> record(QPointer<TaskResourcesTabView> self);

    void buttonTapped(Kind kind);
    void deviceAction(Kind kind);
    void showList(Kind kind);
    int rowCount(Kind kind) const;
    QWidget *makeRow(Kind kind, int index);
    // Builds the rows still missing: `atOnce` of them, then, when `sliced`, the rest in later passes
    // of the event loop of a few milliseconds each; else all now.
    void buildRows(int atOnce, bool sliced);
    void finishRows() const;
    void clearRows(Kind kind);

    TaskResourcesModel m_model;
    TaskResourcesDependencies m_services;
    EditHeader *m_description;
    QWidget *m_buttonRow;
    std::array<AddResourceButton *, 4> m_buttons {};
    std::array<std::optional<bool>, 4> m_storeHas {};
    std::array<QWidget *, 4> m_blocks {};
    std::array<QLayout *, 4> m_rowLayouts {};
    std::array<QList<QWidget *>, 4> m_rows {};
    // The next row of each list still to build.
    std::array<int, 4> m_nextRow {};
    QTimer *m_rowTimer;
    bool m_built = false;
};
