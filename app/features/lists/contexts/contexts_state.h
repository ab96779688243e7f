#pragma once

#include "core/presentation/widgets/lists/list_info.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

// What one level of the context tree shows: the opened context as a row (none at the root or when
// no context with the uuid is stored) and the rows of the level. Rows compare by identity.
struct ContextsState
{
    bool isLoading = true;
    std::shared_ptr<const ContextItemInfo> parentContextInfo;
    QList<ListSection> sections;
    QList<ListItemRef> items;

    bool operator==(const ContextsState &other) const = default;
    QString toString() const;
};
