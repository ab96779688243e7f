/*
 * Makes a changed copy of an attachment folder.
 */
#include "core/domain/model/qv_file_folder.h"

QVFileFolder QVFileFolder::copyWith(const QDateTime &newChangedDate, const Changes &changes) const
{
    // Starts from defaults, not from `*this`, so a field added to the class is lost in copies
    // unless it is assigned here too.
    QVFileFolder copy;
    copy.internalId = internalId;
    copy.uuid = uuid;
    copy.title = title;
    copy.type = type;
    copy.creationDate = creationDate;
    copy.changedDate = newChangedDate;
    copy.isSynced = changes.isSynced.value_or(isSynced);
    copy.parentUuid = parentUuid;
    applyNullable(copy.parentUuid, changes.parentUuid);
    copy.state = changes.state.value_or(state);
    return copy;
}
