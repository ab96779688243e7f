#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/util/uuid_generator.h"

#include <QtCore/QDateTime>

#include <optional>

// Rules shared by the `copyTo` operations that make the copies the clipboard pastes.
namespace PasteRules {

// The end date of a pasted copy: the new day at the old end's hour and minute (seconds 0), the new
// day itself when there was no end date, or the old end date when no new day is given.
std::optional<QDateTime> movedEndDate(const std::optional<QDateTime> &endDate,
                                      const std::optional<QDateTime> &newEndDay);

// With `resetStatus`, an archived or cancelled object becomes a default one.
QVObjectStatus pastedStatus(QVObjectStatus status, bool resetStatus);

// No row id, a new uuid, the new parent.
template<typename T> void makePastedIdentity(T &copy, const QString &newParentUuid)
{
    copy.internalId.reset();
    copy.uuid = newUuidV4();
    copy.parentUuid = newParentUuid;
}

} // namespace PasteRules
