#pragma once

#include "core/domain/model/checklist_item_data.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

#include <optional>

// What the checklist views read from an editor's state: the items shown, the item in the text
// field and the order the user last chose by dragging (empty until then). The task editor's state
// and the checklist page's state implement it.
class IChecklistsState
{
public:
    virtual ~IChecklistsState() = default;

    virtual const QList<ChecklistItemData> &checklists() const = 0;
    virtual const std::optional<ChecklistItemData> &editChecklist() const = 0;
    virtual const QStringList &checklistSortOrder() const = 0;

protected:
    IChecklistsState() = default;
    IChecklistsState(const IChecklistsState &) = default;
    IChecklistsState &operator=(const IChecklistsState &) = default;
};
