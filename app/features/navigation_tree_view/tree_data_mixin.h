#pragma once

#include "core/domain/model/qv_sorting.h"
#include "features/navigation_tree_view/tree_item_data.h"

#include <QtCore/QList>

#include <memory>

class QVObject;

using TreeObject = std::shared_ptr<const QVObject>;
using TreeObjects = QList<TreeObject>;
// listId -> the stored order of one list type, all read at once per build.
using TreeSortings = QHash<QString, QVSorting>;

// The node building and ordering shared by the three tree builds. Everything works in memory on
// what a build has read: each kind once and all stored orders of its list type in one more read.
class TreeDataMixin
{
public:
    // Stable sort by the number of parent links inside the list: parents before their children. A
    // walk stops at a parent outside the list (one step still counts) and at a uuid it has already
    // passed, so a parent loop ends.
    static void sortObjectsByLevel(TreeObjects &objects);
    // Parent uuid (the empty text for none) -> children in list order, with an entry for every
    // object's own uuid.
    static QHash<QString, TreeObjects> generateChildrenMap(const TreeObjects &objects);

    // Sorts the root objects by the stored root order and appends the nodes of those without parent
    // to the root; every one gets its node in the map.
    static void prepareRootObjects(QVSortingListType listType, TreeNodeMap &map, const TreeItemNodePtr &root,
                                   TreeObjects rootObjects, const TreeSortings &sortings);
    // Gives the node of every object (objects in level order) its children, each list sorted by the
    // stored order of its parent. An object whose parent is not in the tree keeps a detached node,
    // so it stays hidden with everything below it.
    static void prepareChildObjects(TreeNodeMap &map, const QHash<QString, TreeObjects> &childrenMap,
                                    const TreeObjects &objects, const TreeSortings &sortings);

    static QString rootSortingId(QVSortingListType listType);

    static TreeItemData newFolderItem(const QVObject &folder);
    static TreeItemData newProjectItem(const QVObject &project);
    static TreeItemData newContextItem(const QVObject &context);
    static TreeItemData newFileFolderItem(const QVObject &folder);
    // The node of an object by its kind; any other kind throws UnsupportedOperationException
    // "Unsupported object type: " with the kind.
    static TreeItemNodePtr createNodeFromObject(const QVObject &object);

private:
    static void processChildren(TreeObjects children, TreeNodeMap &map, const TreeItemNodePtr &parent,
                                const TreeSortings &sortings);
};
