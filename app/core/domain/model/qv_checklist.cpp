/*
 * Copies checklist items, either as the same item with changes or as a new item for another task;
 * `copyTo` builds on `copyWith` and then replaces the identity.
 */
#include "core/domain/model/qv_checklist.h"

#include "core/domain/model/paste_rules.h"

QVChecklist QVChecklist::copyWith() const
{
    return copyWith(Changes {});
}

QVChecklist QVChecklist::copyWith(const Changes &changes) const
{
    // Starts from a blank item, so a field not assigned below keeps its default.
    QVChecklist copy;
    copy.internalId = internalId;
    copy.uuid = uuid;
    copy.parentUuid = parentUuid.value_or(QString());
    copy.changedDate = changes.changedDate.value_or(changedDate);
    copy.isSynced = changes.isSynced.value_or(isSynced);
    copy.state = changes.state.value_or(state);
    copy.title = changes.title.value_or(title);
    // When reset, the blank copy's missing date simply stays.
    if (!changes.resetTaskDate)
        copy.taskDate = changes.taskDate ? changes.taskDate : taskDate;
    return copy;
}

QVChecklist QVChecklist::copyTo(const QString &newParentUuid, bool activate) const
{
    QVChecklist copy = copyWith();
    PasteRules::makePastedIdentity(copy, newParentUuid);
    if (activate)
        copy.state = QVObjectState::active;
    return copy;
}
