/*
 * Builds the nodes of a navigation tree in memory from a flat list of objects that name their
 * parent by uuid. sortObjectsByLevel puts the list in level order and generateChildrenMap groups
 * it by parent; prepareRootObjects then hangs the parentless objects under the root, and
 * prepareChildObjects fills in the levels below. The last two share one node map by uuid, through
 * which a node made in one step is found again in the next. Sibling order comes from the stored
 * sortings, looked up by the parent's key or by a fixed root id.
 */
#include "features/navigation_tree_view/tree_data_mixin.h"

#include "core/domain/model/qv_enum_traits.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_object.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/util/list_sorter.h"
#include "core/domain/util/repetition_helper.h"
#include "core/presentation/icons/icon_helper.h"

#include <QtCore/QSet>

#include <algorithm>

namespace {

constexpr char16_t folderGlyph = 0xE80E;

// Folds an absent parent into the empty key, so absent and empty parents land in the same children
// list.
QString parentKey(const QVObject &object)
{
    return object.parentUuid.value_or(QString());
}

void sortByStoredOrder(TreeObjects &objects, const QString &listId, const TreeSortings &sortings)
{
    const auto stored = sortings.constFind(listId);
    // A list without a stored order is passed on as nullopt, which keeps it distinct from a stored
    // order that is empty.
    ListSorter::sort(objects, {}, stored == sortings.cend() ? std::nullopt : std::optional(*stored));
}

} // namespace

bool TreeKeys::isCategory(const QString &uuid)
{
    return uuid == mediaRoot || uuid == audioRoot || uuid == fileRoot;
}

std::optional<QString> TreeKeys::storedParent(const std::optional<QString> &uuid)
{
    // Absent, empty and category parents all become nullopt: "media_root" gives nullopt, any other
    // uuid comes back unchanged.
    if (!uuid || uuid->isEmpty() || isCategory(*uuid))
        return std::nullopt;
    return uuid;
}

void TreeDataMixin::sortObjectsByLevel(TreeObjects &objects)
{
    QHash<QString, const QVObject *> byUuid;
    byUuid.reserve(objects.size());
    for (const TreeObject &object : std::as_const(objects))
        byUuid.insert(object->uuid, object.get());
    QHash<const QVObject *, int> levels;
    levels.reserve(objects.size());
    // One set serves all walks and is cleared for each object. It starts with the object itself,
    // so a loop that leads back to the start ends there too.
    QSet<const QVObject *> visited;
    for (const TreeObject &object : std::as_const(objects)) {
        int level = 0;
        visited.clear();
        visited.insert(object.get());
        const QVObject *current = object.get();
        while (current->parentUuid && !current->parentUuid->isEmpty()) {
            // The step is counted before the parent is looked up. A root gets 0, its child 1, a
            // child of a parent outside the list also 1, and two objects that are each other's
            // parent both get 2.
            ++level;
            const QVObject *parent = byUuid.value(*current->parentUuid);
            if (!parent || visited.contains(parent))
                break;
            visited.insert(parent);
            current = parent;
        }
        levels.insert(object.get(), level);
    }
    // Being stable, the sort keeps the incoming order within a level: levels 1, 0, 1, 0 become 0,
    // 0, 1, 1 with each pair in its old sequence.
    std::stable_sort(objects.begin(), objects.end(), [&levels](const TreeObject &a, const TreeObject &b) {
        return levels.value(a.get()) < levels.value(b.get());
    });
}

QHash<QString, TreeObjects> TreeDataMixin::generateChildrenMap(const TreeObjects &objects)
{
    QHash<QString, TreeObjects> map;
    map.reserve(objects.size() + 1);
    map.insert(QString(), {});
    // All keys go in before any child is placed, so a child listed ahead of its parent still finds
    // the parent's entry.
    for (const TreeObject &object : objects)
        map.insert(object->uuid, {});
    for (const TreeObject &object : objects) {
        const auto parent = map.find(parentKey(*object));
        // An object whose parent has no entry joins no list, so no later step hangs it under a
        // node.
        if (parent != map.end())
            parent->append(object);
    }
    return map;
}

QString TreeDataMixin::rootSortingId(QVSortingListType listType)
{
    // Every list type other than folder shares the root order of the contexts.
    return listType == QVSortingListType::folder ? QString::fromUtf16(TreeKeys::rootFolders)
                                                 : QString::fromUtf16(TreeKeys::rootContexts);
}

void TreeDataMixin::prepareRootObjects(QVSortingListType listType, TreeNodeMap &map,
                                       const TreeItemNodePtr &root, TreeObjects rootObjects,
                                       const TreeSortings &sortings)
{
    sortByStoredOrder(rootObjects, rootSortingId(listType), sortings);
    for (const TreeObject &object : std::as_const(rootObjects)) {
        const TreeItemNodePtr node = createNodeFromObject(*object);
        // This has to run before prepareChildObjects: the insert replaces a node already stored
        // for the uuid, together with the children hung on it.
        map.insert(object->uuid, node);
        if (!object->parentUuid || object->parentUuid->isEmpty())
            root->add(node);
    }
}

// The level order matters because processChildren makes a new node for each child and overwrites
// its map entry. If a child were visited before its parent, its own children would hang on the
// node that is replaced and drop out of the tree.
void TreeDataMixin::prepareChildObjects(TreeNodeMap &map, const QHash<QString, TreeObjects> &childrenMap,
                                        const TreeObjects &objects, const TreeSortings &sortings)
{
    for (const TreeObject &object : objects) {
        TreeItemNodePtr node = map.value(object->uuid);
        // Without an entry the object was neither a root object nor placed by a parent before it,
        // so it gets a node that hangs nowhere.
        if (!node) {
            node = createNodeFromObject(*object);
            map.insert(object->uuid, node);
        }
        const auto children = childrenMap.constFind(object->uuid);
        if (children != childrenMap.cend() && !children->isEmpty())
            processChildren(*children, map, node, sortings);
    }
}

void TreeDataMixin::processChildren(TreeObjects children, TreeNodeMap &map, const TreeItemNodePtr &parent,
                                    const TreeSortings &sortings)
{
    // The list is a copy of the one in the children map, so sorting it leaves that map unchanged.
    sortByStoredOrder(children, parent->key(), sortings);
    for (const TreeObject &child : std::as_const(children)) {
        // A child that is already attached somewhere (a loop member) is not hung a second time.
        TreeItemNodePtr node = createNodeFromObject(*child);
        parent->add(node);
        // Registering the new node lets the later visit to this child in prepareChildObjects
        // attach the next level to the node that is in the tree.
        map.insert(child->uuid, node);
    }
}

TreeItemData TreeDataMixin::newFolderItem(const QVObject &folder)
{
    TreeItemData item;
    item.uuid = folder.uuid;
    item.icon = QChar(folderGlyph);
    item.title = folder.title;
    item.isFavorite = folder.isFavorite;
    item.objectType = QVObjectType::folder;
    return item;
}

TreeItemData TreeDataMixin::newProjectItem(const QVObject &project)
{
    TreeItemData item;
    item.uuid = project.uuid;
    // The kind is checked before the cast, since a static_cast to the wrong class would be
    // undefined behaviour. An object of another kind gets the icon for id 0.
    const auto *typed =
        project.objectType() == QVObjectType::project ? &static_cast<const QVProject &>(project) : nullptr;
    item.icon = IconHelper::projectIconBy(typed ? int(typed->iconId) : 0);
    item.title = project.title;
    item.isFavorite = project.isFavorite;
    item.objectType = QVObjectType::project;
    return item;
}

TreeItemData TreeDataMixin::newContextItem(const QVObject &context)
{
    TreeItemData item;
    item.uuid = context.uuid;
    item.icon = IconHelper::contextIconBy(context.uuid);
    item.color = IconHelper::contextColorBy(context.uuid);
    // Two fixed contexts also carry an image path; the others leave it unset and show the glyph in
    // their colour.
    if (context.uuid == TreeKeys::priority)
        item.assetPath = QStringLiteral("assets/icons/contexts/priority_root.svg");
    else if (context.uuid == TreeKeys::color)
        item.assetPath = QStringLiteral("assets/icons/contexts/color_root.svg");
    item.title = context.title;
    item.isFavorite = context.isFavorite;
    item.objectType = QVObjectType::context;
    return item;
}

TreeItemData TreeDataMixin::newFileFolderItem(const QVObject &folder)
{
    TreeItemData item;
    item.uuid = folder.uuid;
    item.icon = QChar(folderGlyph);
    item.title = folder.title;
    item.isFavorite = folder.isFavorite;
    item.objectType = QVObjectType::fileFolder;
    // The type is read only from a real file folder; for any other object it stays absent.
    if (folder.objectType() == QVObjectType::fileFolder)
        item.fileFolderType = static_cast<const QVFileFolder &>(folder).type;
    return item;
}

TreeItemNodePtr TreeDataMixin::createNodeFromObject(const QVObject &object)
{
    switch (object.objectType()) {
    case QVObjectType::folder:
        return TreeItemNode::create(object.uuid, newFolderItem(object));
    case QVObjectType::project:
        return TreeItemNode::create(object.uuid, newProjectItem(object));
    case QVObjectType::context:
        return TreeItemNode::create(object.uuid, newContextItem(object));
    case QVObjectType::fileFolder:
        return TreeItemNode::create(object.uuid, newFileFolderItem(object));
    default:
        break;
    }
    // Thrown in the middle of a build, this leaves the caller's map with the nodes added so far.
    throw UnsupportedOperationException(QStringLiteral("Unsupported object type: ") +
                                        enumName(object.objectType()));
}
