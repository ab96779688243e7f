/*
 * Decides whether two editor states are equal, field by field. Most fields use their own equality,
 * while picker rows and image or video files go through the helpers here. The comparison is
 * written by hand, so a field added to EditTaskState must be added here too, or states differing
 * only in it count as equal.
 */
#include "features/edit/task/edit_task_state.h"

#include <algorithm>

namespace {

// Order and length count: A, B differs from B, A and from A alone, while two empty lists are
// equal.
bool sameRows(const QList<SelectionListItem> &a, const QList<SelectionListItem> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameRow);
}

bool sameFiles(const QList<PlatformFileData> &a, const QList<PlatformFileData> &b)
{
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const PlatformFileData &x, const PlatformFileData &y) {
            // Compares descriptions without opening the files, so new contents under unchanged
            // names, path and recorded size go unnoticed.
            return x.fileName == y.fileName && x.originalFileName == y.originalFileName &&
                x.displayFileName == y.displayFileName && x.path == y.path && x.fileSize == y.fileSize;
        });
}

} // namespace

// A matching uuid is not enough: a row with a new title or colour counts as different.
bool sameRow(const SelectionListItem &a, const SelectionListItem &b)
{
    return a.uuid == b.uuid && a.icon == b.icon && a.color == b.color && a.svg == b.svg &&
        a.title == b.title && a.isSelectable == b.isSelectable && a.kind == b.kind;
}

bool EditTaskState::operator==(const EditTaskState &other) const
{
    // The presence check comes first, so an empty left side means both are empty, and otherwise
    // both optionals hold a value when dereferenced.
    const bool sameParent = parentProject.has_value() == other.parentProject.has_value() &&
        (!parentProject || sameRow(*parentProject, *other.parentProject));
    return title == other.title && memo == other.memo && sameParent && startDate == other.startDate &&
        endDate == other.endDate && checklistDate == other.checklistDate &&
        openedDayDate == other.openedDayDate && repetitionSettings == other.repetitionSettings &&
        startReminders == other.startReminders && endReminders == other.endReminders &&
        customReminders == other.customReminders && sameRows(contextDataList, other.contextDataList) &&
        sameRows(colorContextsList, other.colorContextsList) && isFavorite == other.isFavorite &&
        isActive == other.isActive && attachedFiles == other.attachedFiles &&
        attachedAudioNotes == other.attachedAudioNotes &&
        sameFiles(attachedImageFiles, other.attachedImageFiles) &&
        sameFiles(attachedVideoFiles, other.attachedVideoFiles) && unreadableFiles == other.unreadableFiles &&
        showMemo == other.showMemo && showResources == other.showResources &&
        m_checklists == other.m_checklists && m_editChecklist == other.m_editChecklist &&
        m_checklistSortOrder == other.m_checklistSortOrder;
}
