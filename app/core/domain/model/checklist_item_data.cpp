/*
 * Creates checklist items and retitled copies of them; a copy keeps its uuid and row id, so it
 * still stands for the same item.
 */
#include "core/domain/model/checklist_item_data.h"

#include "core/domain/util/uuid_generator.h"

// A given `objectUuid` is used unchanged, even when empty.
ChecklistItemData::ChecklistItemData(QString parentUuid_, QString title_, bool completed_,
                                     std::optional<qint64> internalId_, std::optional<QString> objectUuid)
    : internalId(internalId_)
    , uuid(objectUuid ? std::move(*objectUuid) : newUuidV4())
    , title(std::move(title_))
    , parentUuid(std::move(parentUuid_))
    , completed(completed_)
{ }

ChecklistItemData ChecklistItemData::copyWith(const QString &newTitle) const
{
    ChecklistItemData copy = *this;
    copy.title = newTitle;
    return copy;
}
