/*
 * Carries the checklist page's data one way and its user actions the other. The state has getters
 * but no setters, so a new one is built through the full constructor, and equality tells whether
 * two states differ. The event structs are joined in one variant, so a handler can choose its work
 * by the type held.
 */
#pragma once

#include "features/edit/checklist/i_checklists_state.h"

#include <variant>

// The checklist page's state: the items shown, the order last chosen by dragging and the item in
// the text field. A change is a copy.
class ChecklistState : public IChecklistsState
{
public:
    // Starts with no items, no chosen order and no item in the text field.
    ChecklistState() = default;
    ChecklistState(QList<ChecklistItemData> checklists, QStringList checklistSortOrder,
                   std::optional<ChecklistItemData> editChecklist)
        : m_checklists(std::move(checklists))
        , m_checklistSortOrder(std::move(checklistSortOrder))
        , m_editChecklist(std::move(editChecklist))
    { }

    const QList<ChecklistItemData> &checklists() const override { return m_checklists; }
    const std::optional<ChecklistItemData> &editChecklist() const override { return m_editChecklist; }
    const QStringList &checklistSortOrder() const override { return m_checklistSortOrder; }

    // States that differ only in the item being edited are unequal, even when their lists match.
    bool operator==(const ChecklistState &other) const
    {
        return m_checklists == other.m_checklists && m_checklistSortOrder == other.m_checklistSortOrder &&
            m_editChecklist == other.m_editChecklist;
    }

private:
    QList<ChecklistItemData> m_checklists;
    QStringList m_checklistSortOrder;
    std::optional<ChecklistItemData> m_editChecklist;
};

struct ChecklistInit
{ };
struct ChecklistAdd
{ };
struct ChecklistEdit
{
    // A copy of the item rather than an index, so the event stays usable after the state's list
    // has been replaced.
    ChecklistItemData checklist;
};
struct ChecklistDelete
{
    ChecklistItemData checklist;
};
struct ChecklistToggle
{
    ChecklistItemData checklist;
    bool isSelected = false;
};
struct ChecklistTitleChanged
{
    QString title;
};
struct ChecklistSave
{ };
struct ChecklistSortOrderChanged
{
    QStringList uuids;
};

using ChecklistEvent =
    std::variant<ChecklistInit, ChecklistAdd, ChecklistEdit, ChecklistDelete, ChecklistToggle,
                 ChecklistTitleChanged, ChecklistSave, ChecklistSortOrderChanged>;
