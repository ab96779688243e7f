#pragma once

#include "core/domain/model/object_info.h"
#include "core/presentation/widgets/lists/dates_info.h"
#include "core/presentation/widgets/lists/linked_object_info.h"

#include <QtCore/QList>

#include <optional>

// What the inspector pane shows of one project, folder or context.
struct InspectorItemData : ObjectInfo
{
    using ObjectInfo::ObjectInfo;

    // The parent folder's (projects, folders) or parent context's title, or the "no parent" text.
    QString parentTitle;
    // Projects only.
    std::optional<DatesInfo> datesInfo;
    QList<LinkedObjectInfo> contextInfoList;
    // None for contexts, which are read as neither.
    std::optional<bool> cancelled;
    std::optional<bool> archived;

    bool isCancelled() const { return cancelled.value_or(false); }
    bool isArchived() const { return archived.value_or(false); }

    // Equal when every shown value is equal (the dates by text, status and both dates).
    bool sameContent(const InspectorItemData &other) const;
};

// One successful load; every load makes a new record.
struct InspectorData
{
    InspectorItemData itemData;
};

// The cancelled folder that blocked an activation. Every refusal is a new record with its own id,
// so that two refusals in a row are two reports.
struct CancelledObjectInfo
{
    QString uuid;
    QString parentName;
    quint64 id = nextId();

    static quint64 nextId();
};
