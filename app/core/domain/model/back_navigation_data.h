#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

// What the task card leaves behind before it navigates to another screen, so that the card
// reopens when the user comes back to a page stack of `stackDepth` + 1 pages.
struct BackNavigationData
{
    QString taskUuid;
    // The day the card was opened for.
    std::optional<QDateTime> openedDate;
    bool isActive = true;
    int stackDepth = 0;
};
