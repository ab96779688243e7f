#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "features/edit/checklist/i_checklists_state.h"
#include "features/edit/domain/audio_note_display_data.h"
#include "features/edit/domain/repetition_settings.h"
#include "features/shared/edit/file_display_data.h"
#include "features/shared/edit/reminder_item_data.h"
#include "features/shared/popup/selection_list_item.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QStringList>

#include <optional>

// What the task editor shows. A change is a copy with fields replaced; two states are equal when
// every field is. The checklist fields are read through IChecklistsState and replaced with the
// `set…` calls on a copy.
class EditTaskState : public IChecklistsState
{
public:
    QString title;
    QString memo;
    // None: no project.
    std::optional<SelectionListItem> parentProject;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    // The day whose checklist the tab names; display only.
    std::optional<QDateTime> checklistDate;
    // The start of the day the editor was opened for; the checklist of a recurring task is loaded
    // and saved for this occurrence.
    std::optional<QDateTime> openedDayDate;
    // None while the rule or either date is missing.
    std::optional<RepetitionSettings> repetitionSettings;
    // Shown only; never saved.
    QList<ReminderItemData> startReminders;
    QList<ReminderItemData> endReminders;
    QList<ReminderItemData> customReminders;
    // Plain contexts, at most one priority and one colour context.
    QList<SelectionListItem> contextDataList;
    QList<SelectionListItem> colorContextsList;
    bool isFavorite = false;
    bool isActive = true;
    // The rows of the attachments tab, per kind: handed over, stored, added, then picked.
    QList<FileDisplayData> attachedFiles;
    QList<AudioNoteDisplayData> attachedAudioNotes;
    QList<PlatformFileData> attachedImageFiles;
    QList<PlatformFileData> attachedVideoFiles;
    // Names of the files of the last attach that could not be read (and were left out), for the
    // tab's message; empty when all could be read.
    QStringList unreadableFiles;
    bool showMemo = false;
    bool showResources = false;

    const QList<ChecklistItemData> &checklists() const override { return m_checklists; }
    const std::optional<ChecklistItemData> &editChecklist() const override { return m_editChecklist; }
    const QStringList &checklistSortOrder() const override { return m_checklistSortOrder; }
    void setChecklists(QList<ChecklistItemData> items) { m_checklists = std::move(items); }
    void setEditChecklist(std::optional<ChecklistItemData> item) { m_editChecklist = std::move(item); }
    void setChecklistSortOrder(QStringList uuids) { m_checklistSortOrder = std::move(uuids); }

    bool operator==(const EditTaskState &other) const;

private:
    QList<ChecklistItemData> m_checklists;
    std::optional<ChecklistItemData> m_editChecklist;
    QStringList m_checklistSortOrder;
};

// Rows compare by everything they show (the picker's rows have no equality of their own).
bool sameRow(const SelectionListItem &a, const SelectionListItem &b);
