#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/model/qv_sorting.h"
#include "core/presentation/animated_tree_view/tree_node.h"
#include "features/shared/popup/selection_list_item.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QVContext;
class QVObject;

class Repositories;
class SelectionTreeMemo;
class TransactionRunner;

using SelectionNode = TreeNode<SelectionListItem>;
using SelectionNodePtr = std::shared_ptr<SelectionNode>;
// uuid -> node, for every object that got a node (also the detached ones of a filtered subtree).
using SelectionNodeMap = QHash<QString, SelectionNodePtr>;
using SelectionObject = std::shared_ptr<const QVObject>;
using SelectionObjects = QList<SelectionObject>;

// A picker tree and the nodes of its objects by uuid. Once built it never changes: it may be kept
// and shared by the pickers open over the same data, each of which shows nodes of its own
// (SelectionViewTree).
struct SelectionTree
{
    SelectionNodePtr root;
    SelectionNodeMap nodes;
};

// The tree building shared by the picker's data use cases. Everything here only reads: each call
// reads every object of a kind once and, when a stored order applies, all orders of the list type
// in one more read; levels, children and ancestors are worked out in memory.
class SelectionDataHelperMixin
{
public:
    struct ContextFilter
    {
        bool filterColorContexts = true;
        bool filterColorContextsChildren = true;
        bool filterPriorityContexts = true;
        bool filterPriorityContextsChildren = true;
    };
    struct FoldersTreeOptions
    {
        std::optional<QString> filterUuid;
        bool includeCreateFolderItem = true;
        bool includeCreateProjectItem = false;
        bool includeNoFolderItem = true;
        bool includeProjects = false;
        bool itemsSelectable = true;
    };
    // listId -> stored order of one list type.
    using Sortings = QHash<QString, QVSorting>;

    virtual ~SelectionDataHelperMixin();

    // Built trees are kept in `memo` and taken from it while their objects are the same; without a
    // memo each call builds its tree.
    void keepTreesIn(SelectionTreeMemo *memo);

    // The active contexts the filter keeps.
    QCoro::Task<SelectionObjects> getAllContexts(ContextFilter filter);
    // Those of `all` the filter keeps.
    static SelectionObjects contextsOf(const QList<std::shared_ptr<const QVContext>> &all,
                                       ContextFilter filter);
    QCoro::Task<SelectionTree> getFoldersTree(FoldersTreeOptions options);
    // Active objects of `type` (folder, context or project) whose title contains `text`, ignoring
    // case; with `filterUuid` that object and everything below it are left out.
    QCoro::Task<QList<SelectionListItem>>
    getSearchListByType(QString text, QVObjectType type, std::optional<QString> filterUuid = std::nullopt);

    // The stored orders of `listType`, or none without a list type.
    QCoro::Task<std::optional<Sortings>> readSortings(std::optional<QVSortingListType> listType);

    static void prepareRootObjects(const std::optional<QString> &filterUuid, SelectionNodeMap &nodeMap,
                                   const SelectionNodePtr &root, SelectionObjects rootObjects,
                                   bool itemsSelectable = true,
                                   std::optional<QVSortingListType> listType = {},
                                   const std::optional<Sortings> &sortings = std::nullopt);
    static void prepareChildObjects(const QHash<QString, SelectionObjects> &childrenMap,
                                    const std::optional<QString> &filterUuid, SelectionNodeMap &nodeMap,
                                    const SelectionObjects &objects, bool itemsSelectable = true,
                                    const std::optional<Sortings> &sortings = std::nullopt);
    // Parent uuid (the empty text for none) -> children in list order; an object whose parent is
    // not in the list is placed nowhere.
    static QHash<QString, SelectionObjects> generateChildrenMap(const SelectionObjects &objects);
    // Stable sort by the number of parent links inside the list; a loop in the links counts once.
    static void sortObjectsByLevel(SelectionObjects &objects);

    static SelectionListItem newProjectItem(const QVObject &project);
    static SelectionListItem newFolderItem(const QVObject &folder, bool isSelectable = true);
    static SelectionListItem newContextItem(const QString &uuid, const QString &title);
    static SelectionListItem newFileFolderItem(const QVObject &folder);
    static SelectionListItem createItem(SelectionType type);
    static SelectionListItem noContextItem();
    static SelectionListItem noFolderItem(bool fileFolders);
    // The row of an object by its class; any other class fails with "unimplemented".
    static SelectionNodePtr nodeFrom(const QVObject &object, bool itemsSelectable = true);
    static SelectionListItem itemFrom(const QVObject &object, bool itemsSelectable = true);

    // The node of `uuid` when it hangs in the tree under `root`; none when it is filtered, archived
    // away or missing.
    static SelectionNodePtr attachedNode(const SelectionNodeMap &nodeMap, const NodePtr &root,
                                         const QString &uuid);

protected:
    explicit SelectionDataHelperMixin(std::shared_ptr<TransactionRunner> transactions);
    Repositories &repositories() const;
    // Builds the tree from `objects` under `root` (with its fixed rows already added).
    static void buildTree(const SelectionNodePtr &root, SelectionObjects objects, SelectionObjects extraRoots,
                          const std::optional<QString> &filterUuid, SelectionNodeMap &nodeMap,
                          bool itemsSelectable, std::optional<QVSortingListType> listType,
                          const std::optional<Sortings> &sortings);

    std::shared_ptr<TransactionRunner> m_transactions;
    QPointer<SelectionTreeMemo> m_treeMemo;
};
