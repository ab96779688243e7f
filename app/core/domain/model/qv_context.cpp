/*
 * Copies contexts; `copyTo` also gives the copy a new identity.
 */
#include "core/domain/model/qv_context.h"

#include "core/domain/model/paste_rules.h"

QVContext QVContext::copyWith() const
{
    // Copies every field; only the type is then overwritten.
    QVContext copy = *this;
    copy.type = QVContextType::standard;
    return copy;
}

QVContext QVContext::copyTo(const QString &newParentUuid) const
{
    QVContext copy = copyWith();
    PasteRules::makePastedIdentity(copy, newParentUuid);
    return copy;
}
