#pragma once

#include "core/domain/model/checklist_item_data.h"

#include <QtCore/QString>

#include <functional>

// One row of the checklist views: the item as shown (its title without surrounding white space)
// and what a tap on its title, its check box and its delete glyph does.
struct ChecklistListItem
{
    QString uuid;
    QString title;
    QString parentUuid;
    bool completed = false;
    std::function<void()> onTap;
    std::function<void(bool completed)> onToggle;
    std::function<void()> onDelete;

    // The row of `item` with its callbacks.
    static ChecklistListItem of(const ChecklistItemData &item, std::function<void()> onTap,
                                std::function<void(bool)> onToggle, std::function<void()> onDelete)
    {
        return { item.uuid,        item.title.trimmed(), item.parentUuid,    item.completed,
                 std::move(onTap), std::move(onToggle),  std::move(onDelete) };
    }
};
