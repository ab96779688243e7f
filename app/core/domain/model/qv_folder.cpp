/*
 * Makes plain and pasted copies of a folder, the pasted one built on the plain one.
 */
#include "core/domain/model/qv_folder.h"

#include "core/domain/model/paste_rules.h"

QVFolder QVFolder::copyWith() const
{
    QVFolder copy = *this;
    copy.shareType = QVShareType::personal;
    copy.objectStatus = QVObjectStatus::defaultStatus;
    return copy;
}

QVFolder QVFolder::copyTo(const QString &newParentUuid, bool resetStatus) const
{
    QVFolder copy = copyWith();
    PasteRules::makePastedIdentity(copy, newParentUuid);
    // Read from this folder, since `copyWith` has already reset the status in `copy`.
    copy.objectStatus = PasteRules::pastedStatus(objectStatus, resetStatus);
    return copy;
}
