#include "features/lists/common/section_title_helper.h"

#include "core/common/localization/localization.h"

QString SectionTitleHelper::generateCompletedSectionTitle(const QList<ListItemRef> &items)
{
    qsizetype cancelled = 0;
    for (const ListItemRef &item : items) {
        const auto *status = dynamic_cast<const ObjectStatusContainerItem *>(item.get());
        if (status && status->cancelled)
            ++cancelled;
    }
    if (cancelled == items.size())
        return translate(QStringLiteral("cancelled_title"));
    if (cancelled == 0)
        return translate(QStringLiteral("completed_title"));
    return translate(QStringLiteral("completed_and_cancelled_title"));
}
