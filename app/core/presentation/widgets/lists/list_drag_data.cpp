/*
 * Classifies dragged rows by their class and finds the application's drop targets through the
 * service locator.
 */
#include "core/presentation/widgets/lists/list_drag_data.h"

#include "core/common/service_locator.h"

QVObjectType ListDragData::objectTypeOf(const ListItemInfo &row)
{
    // The first match wins, so a row that is also an attachment container counts as a resource.
    if (dynamic_cast<const ResourceContainerItem *>(&row))
        return QVObjectType::resource;
    if (dynamic_cast<const TaskItemInfo *>(&row))
        return QVObjectType::task;
    if (dynamic_cast<const ProjectItemInfo *>(&row))
        return QVObjectType::project;
    if (dynamic_cast<const FolderItemInfo *>(&row))
        return QVObjectType::folder;
    if (dynamic_cast<const FileFolderItemInfo *>(&row))
        return QVObjectType::fileFolder;
    return QVObjectType::context;
}

ListDropTargets::~ListDropTargets() = default;

ListDropTargets *ListDropTargets::current()
{
    ServiceLocator &locator = ServiceLocator::instance();
    // Asked first so that a missing registration gives null. The caller gets a plain pointer,
    // which does not keep the object alive.
    if (!locator.isRegistered<ListDropTargets>())
        return nullptr;
    return locator.get<ListDropTargets>().get();
}

DragAutoScrollProvider::~DragAutoScrollProvider() = default;
