/*
 * Builds conversations and their edited copies; both take the title from the first response.
 */
#include "core/domain/model/ai_dialog_data.h"

namespace {
QString titleOf(const QList<AiResponseData> &responses)
{
    Q_ASSERT(!responses.isEmpty());
    return responses.isEmpty() ? QString() : responses.first().requestString;
}
} // namespace

// Members initialise in declaration order, so the title is read before `responses_` is moved from.
AiDialogData::AiDialogData(QList<AiResponseData> responses_, QDateTime creationDate_)
    : title(titleOf(responses_))
    , responses(std::move(responses_))
    , creationDate(std::move(creationDate_))
{ }

AiDialogData AiDialogData::copyWith(const Changes &changes) const
{
    // Going through the constructor recomputes the title, so new responses never keep an old one.
    AiDialogData copy(changes.responses.value_or(responses), creationDate);
    copy.internalId = changes.internalId ? changes.internalId : internalId;
    copy.uuid = uuid;
    copy.changedDate = changes.changedDate.value_or(changedDate);
    copy.isSynced = isSynced;
    return copy;
}
