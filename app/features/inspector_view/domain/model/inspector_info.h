#pragma once

#include "core/domain/model/object_info.h"
#include "core/presentation/widgets/lists/dates_info.h"
#include "core/presentation/widgets/lists/linked_object_info.h"

#include <QtCore/QList>

#include <optional>

// The inspector's own records of the inspected object. The list screens have records of the same
// names that mean other things, hence the namespace.
namespace inspector {

struct ProjectInfo : ObjectInfo
{
    using ObjectInfo::ObjectInfo;

    std::optional<DatesInfo> datesInfo;
    // The project's contexts in their stored order, deleted and missing ones left out.
    QList<LinkedObjectInfo> contextInfoList;
    bool cancelled = false;
    bool archived = false;
};

struct FolderInfo : ObjectInfo
{
    using ObjectInfo::ObjectInfo;

    bool cancelled = false;
    bool archived = false;
};

struct ContextInfo : ObjectInfo
{
    using ObjectInfo::ObjectInfo;
};

} // namespace inspector
