#pragma once

#include "core/presentation/icons/icon_helper.h"
#include "features/shared/edit/reminder_item_data.h"
#include "features/shared/popup/selection_list_item.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <variant>

// What the user edits in the project editor. A change is a copy.
struct EditProjectState
{
    QString title;
    QString memo;
    // The picker's row as it came (its no-folder row included); none: a root project.
    std::optional<SelectionListItem> parentFolder;
    // Plain contexts, then at most one priority and one colour context.
    QList<SelectionListItem> contextDataList;
    // The colour contexts the metadata tab offers.
    QList<SelectionListItem> colorContextsList;
    bool isFavorite = false;
    bool isActive = true;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    // None: no icon chosen, shown and saved as entry 0.
    std::optional<ProjectIconItem> projectIcon;
    // The stored reminders, for display only: the editor never writes them.
    QList<ReminderItemData> startReminders;
    QList<ReminderItemData> endReminders;
    QList<ReminderItemData> customReminders;
    bool showMemo = false; // the editor opens on the memo
};

struct EPInitColorContextsEvent
{ };
// Reads a stored project's reminders into the three lists.
struct EPInitRemindersEvent
{ };
struct EPTitleChangedEvent
{
    QString title;
};
struct EPParentChangedEvent
{
    std::optional<SelectionListItem> item;
};
struct EPFavoriteChangedEvent
{
    bool isFavorite = false;
};
struct EPStatusChangedEvent
{
    bool isActive = true;
};
struct EPMemoChangedEvent
{
    QString memo;
};
// The start and the end are kept in order: the date not given yields.
struct EPStartDateChangedEvent
{
    std::optional<QDateTime> date;
};
struct EPEndDateChangedEvent
{
    std::optional<QDateTime> date;
};
struct EPContextRemovedEvent
{
    SelectionListItem item;
};
struct EPPriorityContextAddedEvent
{
    SelectionListItem item;
};
struct EPPriorityContextRemovedEvent
{ };
struct EPColorContextAddedEvent
{
    SelectionListItem item;
};
struct EPColorContextRemovedEvent
{ };
// The new plain contexts; the priority and colour entries held stay.
struct EPContextsChangedEvent
{
    QList<SelectionListItem> items;
};
struct EPIconChangedEvent
{
    std::optional<ProjectIconItem> item;
};
// Writes the project (and ends a conversion); an editor saves once, further saves are ignored.
struct EPSaveEvent
{ };

using EditProjectEvent =
    std::variant<EPInitColorContextsEvent, EPInitRemindersEvent, EPTitleChangedEvent, EPParentChangedEvent,
                 EPFavoriteChangedEvent, EPStatusChangedEvent, EPMemoChangedEvent, EPStartDateChangedEvent,
                 EPEndDateChangedEvent, EPContextRemovedEvent, EPPriorityContextAddedEvent,
                 EPPriorityContextRemovedEvent, EPColorContextAddedEvent, EPColorContextRemovedEvent,
                 EPContextsChangedEvent, EPIconChangedEvent, EPSaveEvent>;
