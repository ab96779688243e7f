#include "features/lists/priority_context/priority_context_event.h"

#include "core/presentation/widgets/lists/list_item_info.h"

QString toString(const PriorityContextEvent &event)
{
    namespace T = ListHolderEventText;
    const char *family = PriorityContextEventFamily::name;
    if (std::holds_alternative<PriorityContextRequestDataEvent>(event))
        return T::requestData(family);
    if (auto *e = std::get_if<PriorityContextAddPriorityEvent>(&event))
        return QStringLiteral("%1.addPriority(item: %2, contextUuid: %3)")
            .arg(QLatin1String(family), e->item ? e->item->uuid : QStringLiteral("null"), e->contextUuid);
    if (auto *e = std::get_if<PriorityContextDeleteEvent>(&event))
        return T::remove(family, e->item);
    if (auto *e = std::get_if<PriorityContextToggleCompletionEvent>(&event))
        return T::toggleCompletion(family, e->item, e->completionDate);
    if (auto *e = std::get_if<PCToggleFavoriteEvent>(&event))
        return T::toggleFavorite(family, e->item);
    if (auto *e = std::get_if<PCToggleRepetitionSkippedEvent>(&event))
        return T::toggleRepetitionSkipped(family, e->taskUuid, e->isSkipped, e->eventDate);
    return QLatin1String(family) + QStringLiteral(".hideHint()");
}
