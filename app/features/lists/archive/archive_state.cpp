/*
 * Gives the archive's filter, its state and its events a readable text form. The state's text
 * holds only the number of sections and items, so its length does not grow with the rows.
 */
#include "features/lists/archive/archive_state.h"

#include "features/lists/archive/archive_event.h"

QString toString(ArchiveListType type)
{
    switch (type) {
    case ArchiveListType::all:
        return QStringLiteral("ArchiveListType.all");
    case ArchiveListType::task:
        return QStringLiteral("ArchiveListType.task");
    case ArchiveListType::project:
        return QStringLiteral("ArchiveListType.project");
    case ArchiveListType::category:
        return QStringLiteral("ArchiveListType.category");
    }
    // Reached only by a value outside the four cases; the caller then gets a null string.
    return {};
}

QString ArchiveState::toString() const
{
    return QStringLiteral("ArchiveState(isLoading: %1, listType: %2, sections: %3, items: %4)")
        .arg(isLoading ? QStringLiteral("true") : QStringLiteral("false"), ::toString(listType),
             QString::number(sections.size()), QString::number(items.size()));
}

QString toString(const ArchiveEvent &event)
{
    if (std::holds_alternative<ArchiveRequestDataEvent>(event))
        return QStringLiteral("ArchiveEvent.requestData()");
    if (auto *remove = std::get_if<ArchiveDeleteEvent>(&event))
        return QStringLiteral("ArchiveEvent.delete(item: %1)")
            .arg(remove->item ? remove->item->uuid : QStringLiteral("null"));
    // `std::get` throws for any other alternative, so a new kind of event needs its own check
    // above this line.
    return QStringLiteral("ArchiveEvent.changeListType(type: %1)")
        .arg(toString(std::get<ArchiveChangeListTypeEvent>(event).type));
}
