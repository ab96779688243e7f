#pragma once

#include "core/domain/model/repetition.h"
#include "core/presentation/bloc/bloc.h"
#include "features/edit/task/edit_task_event.h"
#include "features/edit/task/edit_task_inputs.h"
#include "features/edit/task/edit_task_state.h"
#include "features/edit/task/pending_task_saves.h"
#include "features/edit/task/save_task_use_case.h"
#include "features/edit/task/task_attachment_book.h"

#include <memory>
#include <optional>

// The state holder of the task editor: keeps what the user edits beside its state (the working rule
// and dates, the attachment books) and writes nothing before `save`, which hands the whole edit to
// SaveTaskUseCase, once. A save asked for runs to its end although the editor may close meanwhile
// (`release`), and the program waits for it before quitting (PendingTaskSaves). A save that the
// database refuses (a full disk, a file that may not be written) stores nothing and leaves the edit
// in the holder for another save. Events are handled one at a time, in the order they arrive.
//
// The handlers are grouped by what they edit: the plain fields, dates, contexts, reminders and the
// save (edit_task_bloc.cpp), the rule (edit_task_bloc_repetition.cpp), the checklist
// (edit_task_bloc_checklist.cpp) and the attachments (edit_task_bloc_resources.cpp).
class EditTaskBloc : public Bloc<EditTaskEvent, EditTaskState>
{
    Q_OBJECT

public:
    EditTaskBloc(EditTaskDependencies services, EditTaskInputs inputs, QObject *parent = nullptr);
    ~EditTaskBloc() override;

    // The day of the rule's last occurrence; none for an endless rule or without a rule or end date.
    std::optional<QDateTime> repetitionDeadlineDate() const;
    // Whether the deadline picker offers `date`: a day on which the working rule has an occurrence,
    // on the end date's day of the month (monthly), day and month (yearly) or the rule's last
    // weekday (by weekdays). False without a rule or either working date.
    bool isValidForRepetition(const QDateTime &date) const;

    const std::optional<QVTask> &editedTask() const { return m_editedTask; }
    const std::optional<Repetition> &workingRepetition() const { return m_workingRepetition; }
    const std::optional<QDateTime> &workingStartDate() const { return m_workingStartDate; }
    const std::optional<QDateTime> &workingEndDate() const { return m_workingEndDate; }
    // The books of the four kinds.
    const TaskAttachmentBook<FileDisplayData> &files() const { return m_files; }
    const TaskAttachmentBook<AudioNoteDisplayData> &audioNotes() const { return m_audioNotes; }
    const TaskAttachmentBook<PlatformFileData> &images() const { return m_images; }
    const TaskAttachmentBook<PlatformFileData> &videos() const { return m_videos; }
    // The save made by the first `save`; none before.
    const std::optional<SaveTaskUseCase> &saveTask() const { return m_saveTask; }

    bool isSaveRequested() const { return m_saveRequested; }
    // Raises the save; from then on `release` keeps the holder until the save has run.
    void requestSave();
    // Ends the holder for its editor: at once, or after the save that was asked for has run. An
    // editor closed without saving deletes the notes recorded in it.
    void release();

Q_SIGNALS:
    // The save wrote nothing: the task was deleted, completed or reopened elsewhere meanwhile.
    void saveRefused();
    // The save asked for has ended. `keepEditing`: the database failed and nothing was stored; the
    // holder keeps the edit and takes another `requestSave`. Otherwise it was stored or refused.
    void saveEnded(bool keepEditing);

protected:
    QCoro::Task<> onEvent(EditTaskEvent event) override;

private:
    // Publishes `next` unless it equals the current state.
    void emitState(EditTaskState next);
    // The state with the working dates and the rule's display record.
    EditTaskState withWorkingDates() const;
    std::optional<RepetitionSettings> repetitionSettingsOf() const;
    // Puts the working dates in shape with the validator; `endDate` given: the end moved.
    void validateDates(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate);
    void handleWeekdayRepetitionIfNeeded();
    QCoro::Task<> initDates(RepetitionType type);
    void prepareRepetition(RepetitionType type);
    const Repetition &requireRule() const;
    // Commits the item being typed (one with text) to the list.
    void addChecklistToList();
    QList<ChecklistItemData> withPendingChecklist() const;
    EditTaskState withAttachmentRows(EditTaskState next) const;
    QCoro::Task<> removeTemporaryFiles(QList<PlatformFileData> files);
    // After a save that the database refused: ready for another save, or gone with its editor.
    void keepAfterFailedSave();

    // Plain fields, dates, contexts, reminders and save.
    QCoro::Task<> handle(ETInitColorContextsEvent event);
    QCoro::Task<> handle(ETTitleChangedEvent event);
    QCoro::Task<> handle(ETParentChangedEvent event);
    QCoro::Task<> handle(ETFavoriteChangedEvent event);
    QCoro::Task<> handle(ETStatusChangedEvent event);
    QCoro::Task<> handle(ETMemoChangedEvent event);
    QCoro::Task<> handle(ETSaveEvent event);
    QCoro::Task<> handle(ETStartDateChangedEvent event);
    QCoro::Task<> handle(ETEndDateChangedEvent event);
    QCoro::Task<> handle(ETContextsChangedEvent event);
    QCoro::Task<> handle(ETContextRemovedEvent event);
    QCoro::Task<> handle(ETPriorityContextAddedEvent event);
    QCoro::Task<> handle(ETPriorityContextRemovedEvent event);
    QCoro::Task<> handle(ETColorContextAddedEvent event);
    QCoro::Task<> handle(ETColorContextRemovedEvent event);
    QCoro::Task<> handle(ETInitRemindersEvent event);
    // The rule.
    QCoro::Task<> handle(ETRepetitionTypeChangedEvent event);
    QCoro::Task<> handle(ETRepetitionPeriodIncrementedEvent event);
    QCoro::Task<> handle(ETRepetitionPeriodDecrementedEvent event);
    QCoro::Task<> handle(ETRepetitionCountIncrementedEvent event);
    QCoro::Task<> handle(ETRepetitionCountDecrementedEvent event);
    QCoro::Task<> handle(ETRepetitionDeadlineDateChangedEvent event);
    QCoro::Task<> handle(ETRepetitionWeekdayAddedEvent event);
    QCoro::Task<> handle(ETRepetitionWeekdayRemovedEvent event);
    // The checklist.
    QCoro::Task<> handle(ETInitChecklistsEvent event);
    QCoro::Task<> handle(ETEditChecklistEvent event);
    QCoro::Task<> handle(ETAddChecklistEvent event);
    QCoro::Task<> handle(ETDeleteChecklistEvent event);
    QCoro::Task<> handle(ETToggleChecklistEvent event);
    QCoro::Task<> handle(ETChecklistTitleChangedEvent event);
    QCoro::Task<> handle(ETChecklistSortOrderChangedEvent event);
    // The attachments.
    QCoro::Task<> handle(ETAttachFilesEvent event);
    QCoro::Task<> handle(ETDetachFileEvent event);
    QCoro::Task<> handle(ETAttachAudioNoteEvent event);
    QCoro::Task<> handle(ETDetachAudioNoteEvent event);
    QCoro::Task<> handle(ETAttachImagesEvent event);
    QCoro::Task<> handle(ETDetachImageEvent event);
    QCoro::Task<> handle(ETAttachVideosEvent event);
    QCoro::Task<> handle(ETDetachVideoEvent event);
    QCoro::Task<> handle(ETChangeAttachedFilesEvent event);
    QCoro::Task<> handle(ETChangeAttachedAudioNotesEvent event);
    QCoro::Task<> handle(ETChangeAttachedImagesEvent event);
    QCoro::Task<> handle(ETChangeAttachedVideosEvent event);
    QCoro::Task<> handle(ETHandleDroppedFilesEvent event);

    EditTaskDependencies m_services;
    std::optional<QVTask> m_editedTask;
    std::optional<QDateTime> m_endDateInput;
    std::optional<Repetition> m_workingRepetition;
    std::optional<QDateTime> m_workingStartDate;
    std::optional<QDateTime> m_workingEndDate;
    TaskAttachmentBook<FileDisplayData> m_files;
    TaskAttachmentBook<AudioNoteDisplayData> m_audioNotes;
    TaskAttachmentBook<PlatformFileData> m_images;
    TaskAttachmentBook<PlatformFileData> m_videos;
    // Notes recorded in the editor: temporary files.
    QList<PlatformFileData> m_recordings;
    // Whether the stored checklist was loaded (a new task has none to lose), and for which day.
    bool m_checklistLoaded = true;
    std::optional<QDateTime> m_checklistDay;
    std::optional<SaveTaskUseCase> m_saveTask;
    bool m_saveRequested = false;
    // Counts the save from the moment it is asked for, so that quitting waits for it.
    std::unique_ptr<PendingTaskSaves::Pending> m_requestedSave;
    bool m_saveDone = false;
    bool m_released = false;
};
