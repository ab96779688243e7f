/*
 * Maps the kind of an attachment list to the resource types it covers, with one type for most
 * kinds and two for media.
 */
#include "features/shared/files/resource_list_type.h"

QList<QVResourceType> resourceTypesOf(ResourceListType listType)
{
    switch (listType) {
    case ResourceListType::file:
        return { QVResourceType::file };
    case ResourceListType::audio:
        return { QVResourceType::audio };
    case ResourceListType::image:
        return { QVResourceType::image };
    case ResourceListType::video:
        return { QVResourceType::video };
    case ResourceListType::media:
        return { QVResourceType::image, QVResourceType::video };
    // Leaves the switch for the empty list, which here means no types rather than no filter.
    case ResourceListType::all:
        break;
    }
    return {};
}
