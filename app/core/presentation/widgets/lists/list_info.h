#pragma once

#include "core/presentation/widgets/lists/list_item_info.h"

#include <QtCore/QList>
#include <QtCore/QString>

// One section header of a list: the section covers the rows from `startIndex` up to the next
// section's `startIndex` (the last one to the end of the rows).
struct ListSection
{
    QString id; // key chosen by the list that builds it; the differencing compares sections by it
    QString title; // header text, already translated
    int startIndex = 0; // index of the section's first row in `ListInfo::items`

    bool operator==(const ListSection &other) const = default;
};

// The day sections of the timing lists carry two more texts. The timing lists keep these records
// and hand the list views their `ListSection` part; a section-header builder finds the full record
// by the section's position.
struct TimingListSection : ListSection
{
    QString dateTitle; // the day title (the same text as id and title)
    QString durationTitle; // the day total

    bool operator==(const TimingListSection &other) const = default;
};

// The content of one list screen: ordered sections over one flat list of rows. A list without
// headers has no sections.
struct ListInfo
{
    QList<ListSection> sections;
    QList<ListItemRef> items;
};
