/*
 * Makes plain and pasted copies of a project, the pasted one built on the plain one.
 */
#include "core/domain/model/qv_project.h"

#include "core/domain/model/paste_rules.h"

QVProject QVProject::copyWith() const
{
    // Takes over every field, share type included, whereas a folder's `copyWith` resets that as
    // well.
    QVProject copy = *this;
    copy.objectStatus = QVObjectStatus::defaultStatus;
    return copy;
}

QVProject QVProject::copyTo(const QString &newParentUuid, const std::optional<QDateTime> &newEndDay,
                            bool resetStatus) const
{
    QVProject copy = copyWith();
    PasteRules::makePastedIdentity(copy, newParentUuid);
    copy.endDate = PasteRules::movedEndDate(endDate, newEndDay);
    // Taken from the source: `copyWith` has reset it.
    copy.objectStatus = PasteRules::pastedStatus(objectStatus, resetStatus);
    return copy;
}
