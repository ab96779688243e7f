#pragma once

#include "core/presentation/widgets/lists/list_item_info.h"

#include <QtCore/QList>
#include <QtCore/QString>

// Names the section of done rows.
class SectionTitleHelper
{
public:
    // "cancelled" when every row is cancelled (an empty list too), "completed" when none is, and
    // "completed and cancelled" for a mix.
    static QString generateCompletedSectionTitle(const QList<ListItemRef> &items);
};
