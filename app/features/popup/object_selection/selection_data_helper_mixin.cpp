/*
 * Turns folders, projects and contexts read from the repositories into trees and search lists for
 * pickers. For the folder tree the reads run first, then a memo may give back an earlier tree or
 * one patched from it; otherwise a worker thread sorts the objects by depth, groups them by
 * parent, makes the top rows and then the branches below them. These steps share a map from uuid
 * to node, so the top rows must be in it before the branches are built. Searching skips the tree
 * and filters a flat list, also on a worker.
 */
#include "features/popup/object_selection/selection_data_helper_mixin.h"

#include "core/common/localization/localization.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/model/qv_sorting.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/repositories.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/util/list_sorter.h"
#include "core/domain/util/repetition_helper.h"
#include "core/presentation/icons/icon_helper.h"
#include "features/popup/object_selection/selection_tree_memo.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QSet>
#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <limits>

namespace {

constexpr char16_t folderGlyph = 0xE80E;
constexpr char16_t plusGlyph = 0xE842;
constexpr char16_t noContextGlyph = 0xE804;

const QStringList &colorContexts()
{
    static const QStringList uuids = { QStringLiteral("aqua"),        QStringLiteral("blue"),
                                       QStringLiteral("brown"),       QStringLiteral("deep_purple"),
                                       QStringLiteral("gold"),        QStringLiteral("grey"),
                                       QStringLiteral("light_green"), QStringLiteral("orange"),
                                       QStringLiteral("purple"),      QStringLiteral("red") };
    return uuids;
}

const QStringList &priorityContexts()
{
    static const QStringList uuids = { QStringLiteral("priority1"), QStringLiteral("priority2"),
                                       QStringLiteral("priority3"), QStringLiteral("priority4") };
    return uuids;
}

// A missing parent and an empty one give the same key, the empty string, under which
// generateChildrenMap gathers the top-level objects.
QString parentKey(const QVObject &object)
{
    return object.parentUuid.value_or(QString());
}

[[noreturn]] void unimplemented(const QString &what)
{
    throw UnsupportedOperationException(QStringLiteral("unimplemented: ") + what);
}

// No sortings at all leaves the objects in the order they came in. Sortings without an entry for
// the list still go through the sorter, only with no stored order, so the two cases are not the
// same.
void sortByStoredOrder(SelectionObjects &objects, const QString &listId,
                       const std::optional<SelectionDataHelperMixin::Sortings> &sortings)
{
    if (!sortings)
        return;
    const auto stored = sortings->constFind(listId);
    ListSorter::sort(objects, {}, stored == sortings->cend() ? std::nullopt : std::optional(*stored));
}

template<typename T> SelectionObjects shared(const QList<std::shared_ptr<const T>> &objects)
{
    SelectionObjects result;
    result.reserve(objects.size());
    for (const std::shared_ptr<const T> &object : objects)
        result.append(object);
    return result;
}

using Projects = QList<std::shared_ptr<const QVProject>>;

// `node`'s copy with the children `children`, which hang below the copy from then on.
SelectionNodePtr copyWith(const NodePtr &node, const QList<NodePtr> &children)
{
    // The cast result is used unchecked, so the node must be a SelectionNode. A root without data
    // becomes a plain root again; other nodes keep their key and data.
    const auto *typed = dynamic_cast<const SelectionNode *>(node.get());
    const SelectionNodePtr copy = node->isRoot() && !typed->data()
        ? SelectionNode::root()
        : SelectionNode::create(node->key(), typed->data());
    // Adding gives a child its new parent, so nodes shared with the earlier tree lead up to the
    // copy afterwards. Do not walk up from them expecting to reach the earlier root.
    for (const NodePtr &child : children)
        copy->Node::add(child);
    return copy;
}

// The project tree `kept` built from `before`, made over to `after` (the same folders and orders)
// without building it again: when a few projects inside folders changed, only the nodes of those
// folders and of their ancestors are new; every other node is shared with `kept`. None when the
// change is of another kind (projects at the top level, the built-in ones, folders not in the tree).
std::optional<SelectionTree>
projectsChanged(const SelectionTree &kept, const Projects &before, const Projects &after,
                const QList<std::shared_ptr<const QVFolder>> &folders,
                const std::optional<SelectionDataHelperMixin::Sortings> &sortings, bool itemsSelectable)
{
    // Counts distinct uuids: a project edited in place is noted for its old and its new object but
    // uses up one of the 16. The seventeenth uuid hands the change to a full build.
    constexpr qsizetype kMostChanged = 16;
    // Both lists run in the order of internal ids (the read's order, kept when it is mended); the
    // objects of rows not written are the same objects.
    const auto idOf = [](const std::shared_ptr<const QVProject> &project) {
        // Projects without an id count as -1, so a second one in a list fails the ascending check
        // below and leads to a full build.
        return project->internalId.value_or(-1);
    };
    QSet<QString> parents;
    QSet<QString> changed;
    const auto note = [&](const std::shared_ptr<const QVProject> &project) {
        // Top-level projects and the two built-in ones hang directly under the root beside the
        // fixed rows, which this patch does not rebuild, so a change to one of them is refused.
        const QString parent = parentKey(*project);
        if (parent.isEmpty() || project->uuid == u"vorn_box" || project->uuid == u"1_step_actions")
            return false;
        parents.insert(parent);
        changed.insert(project->uuid);
        return changed.size() <= kMostChanged;
    };
    qsizetype i = 0;
    qsizetype j = 0;
    qint64 last = std::numeric_limits<qint64>::min();
    // A merge of two ascending lists, a finished one counting as the largest id. With ids 3, 5, 8
    // before and 3, 8, 9 after, 3 and 8 are paired, 5 is noted as gone and 9 as new. A repeated or
    // unordered id would pair the wrong projects, hence the check against the last id.
    while (i < before.size() || j < after.size()) {
        const qint64 a = i < before.size() ? idOf(before.at(i)) : std::numeric_limits<qint64>::max();
        const qint64 b = j < after.size() ? idOf(after.at(j)) : std::numeric_limits<qint64>::max();
        if (std::min(a, b) <= last)
            return std::nullopt;
        if (a == b) {
            // Pointers are compared, not contents. Both objects are noted because a moved project
            // changes two folders: the one it left and the one it entered.
            if (before.at(i) != after.at(j) && (!note(before.at(i)) || !note(after.at(j))))
                return std::nullopt;
            ++i;
            ++j;
        } else if (a < b) {
            if (!note(before.at(i++)))
                return std::nullopt;
        } else if (!note(after.at(j++))) {
            return std::nullopt;
        }
        last = std::min(a, b);
    }
    SelectionTree tree = kept;
    for (const QString &parent : std::as_const(parents)) {
        // Looked up in the map being changed, so a folder already copied as an ancestor in an
        // earlier turn is found as its newest copy.
        const SelectionNodePtr node = tree.nodes.value(parent);
        // Projects of a folder outside the tree are not shown, before or after.
        if (!node)
            continue;
        // The map may hold folders that do not hang under the root, for instance below a parent
        // that was not read. They have no path of ancestors to renew.
        if (!SelectionDataHelperMixin::attachedNode(tree.nodes, tree.root, parent))
            return std::nullopt;
        // The folder's rows as a build makes them: its subfolders, then its projects, in list order.
        SelectionObjects children;
        for (const std::shared_ptr<const QVFolder> &folder : folders) {
            if (parentKey(*folder) == parent)
                children.append(folder);
        }
        for (const std::shared_ptr<const QVProject> &project : after) {
            if (project->parentUuid && *project->parentUuid == parent)
                children.append(project);
        }
        // The folder's uuid is the list id, as in prepareChildObjects; another id here would order
        // a patched folder unlike a built one.
        sortByStoredOrder(children, parent, sortings);
        QList<NodePtr> childNodes;
        childNodes.reserve(children.size());
        for (const SelectionObject &child : std::as_const(children)) {
            NodePtr childNode;
            // A changed project gets a new node even if only its title differs, since the row's
            // item is made from the object. Other rows are taken from the old folder node by key,
            // which keeps a subfolder's whole branch.
            if (child->objectType() == QVObjectType::project && changed.contains(child->uuid)) {
                const SelectionNodePtr made = SelectionDataHelperMixin::nodeFrom(*child, itemsSelectable);
                tree.nodes.insert(child->uuid, made);
                childNode = made;
            } else {
                childNode = node->childWithKey(child->uuid);
            }
            // A row that did not hang here before (a folder in a loop, a key met twice) is left to a
            // full build.
            if (!childNode || (childNode->parent() != node && !changed.contains(child->uuid)))
                return std::nullopt;
            childNodes.append(childNode);
        }
        // The new node of the folder, then new nodes up to the root, each with its other rows as
        // they were.
        SelectionNodePtr copy = copyWith(node, childNodes);
        tree.nodes.insert(parent, copy);
        NodePtr replaced = node;
        // For a change in B, with the root over A over B, B is copied first, then A with B's copy
        // in B's place, then the root. The comparison uses the old node, because the old parent's
        // list still holds that one.
        for (NodePtr above = node->parent(); above;) {
            QList<NodePtr> rows = above->childrenAsList();
            for (NodePtr &row : rows) {
                if (row == replaced)
                    row = copy;
            }
            const NodePtr next = above->parent();
            copy = copyWith(above, rows);
            // The root has no entry in the map. Its copy goes to tree.root, against which later
            // turns and the check at the end compare.
            if (!next) {
                tree.root = copy;
                break;
            }
            tree.nodes.insert(above->key(), copy);
            replaced = above;
            above = next;
        }
    }
    // Projects gone from the tree, or now below a folder outside it, have no node.
    for (const QString &uuid : std::as_const(changed)) {
        const SelectionNodePtr node = tree.nodes.value(uuid);
        // The node of a removed project still leads up through the old folder to a replaced root,
        // so it does not count as attached. A project that moved has a new node under the new root
        // and stays.
        if (node && !SelectionDataHelperMixin::attachedNode(tree.nodes, tree.root, uuid))
            tree.nodes.remove(uuid);
    }
    return tree;
}

} // namespace

SelectionDataHelperMixin::SelectionDataHelperMixin(std::shared_ptr<TransactionRunner> transactions)
    : m_transactions(std::move(transactions))
{ }

SelectionDataHelperMixin::~SelectionDataHelperMixin() = default;

// The memo is not owned: the plain pointer is kept, so the memo must outlive the calls that build
// trees. With null, getFoldersTree builds anew on each call.
void SelectionDataHelperMixin::keepTreesIn(SelectionTreeMemo *memo)
{
    m_treeMemo = memo;
}

Repositories &SelectionDataHelperMixin::repositories() const
{
    return m_transactions->repositories();
}

QCoro::Task<SelectionObjects> SelectionDataHelperMixin::getAllContexts(ContextFilter filter)
{
    co_return contextsOf(co_await repositories().contexts().getTreeContexts({ QVObjectState::active }),
                         filter);
}

// A children flag works only together with its group flag. With filterColorContexts set and
// filterColorContextsChildren not, "color" is dropped but "blue" stays; with only the children
// flag set, both stay. Children are known by the fixed uuid lists, not by their parent.
SelectionObjects SelectionDataHelperMixin::contextsOf(const QList<std::shared_ptr<const QVContext>> &all,
                                                      ContextFilter filter)
{
    SelectionObjects kept;
    kept.reserve(all.size());
    for (const std::shared_ptr<const QVContext> &context : all) {
        const QString &uuid = context->uuid;
        if (filter.filterColorContexts && uuid == u"color")
            continue;
        if (filter.filterPriorityContexts && uuid == u"priority")
            continue;
        if (filter.filterColorContexts && filter.filterColorContextsChildren &&
            colorContexts().contains(uuid))
            continue;
        if (filter.filterPriorityContexts && filter.filterPriorityContextsChildren &&
            priorityContexts().contains(uuid))
            continue;
        kept.append(context);
    }
    return kept;
}

// No list type gives no map at all, and sortByStoredOrder then leaves the order alone; a type
// without stored sortings gives an empty map, which still sorts. Of two sortings for one list, the
// later one read wins.
QCoro::Task<std::optional<SelectionDataHelperMixin::Sortings>>
SelectionDataHelperMixin::readSortings(std::optional<QVSortingListType> listType)
{
    if (!listType)
        co_return std::nullopt;
    Sortings byList;
    for (QVSorting &sorting : co_await repositories().sortings().getAllSortings(*listType))
        byList.insert(sorting.listId, std::move(sorting));
    co_return byList;
}

// Tries the cheapest way first: the tree kept for the same sources, then a patch of the latest one
// for this key, then a full build. The results of the last two go into the memo. Options are taken
// by value because the coroutine reads them after it has been suspended.
QCoro::Task<SelectionTree> SelectionDataHelperMixin::getFoldersTree(FoldersTreeOptions options)
{
    // The three reads are asked for at once: the SQL thread makes one list's objects while the
    // answer of the one before travels back.
    QCoro::Task<QList<std::shared_ptr<const QVFolder>>> foldersRead = repositories().folders().getTreeFolders(
        { QVObjectState::active }, QList { QVObjectStatus::defaultStatus });
    std::optional<QCoro::Task<QList<std::shared_ptr<const QVProject>>>> projectsRead;
    if (options.includeProjects)
        projectsRead.emplace(repositories().projects().getTreeProjects(
            { QVObjectState::active }, QList { QVObjectStatus::defaultStatus }));
    QCoro::Task<std::optional<Sortings>> sortingsRead = readSortings(QVSortingListType::folder);
    QList<std::shared_ptr<const QVFolder>> folders = co_await std::move(foldersRead);
    QList<std::shared_ptr<const QVProject>> projects;
    if (projectsRead)
        projects = co_await std::move(*projectsRead);
    const std::optional<Sortings> sortings = co_await std::move(sortingsRead);
    // The fixed rows' texts are looked up here, on the UI thread; the tree of the possibly many
    // objects is made off it.
    std::optional<SelectionListItem> createProject;
    if (options.includeCreateProjectItem)
        createProject = createItem(SelectionType::project);
    std::optional<SelectionListItem> createFolder;
    if (options.includeCreateFolderItem)
        createFolder = createItem(SelectionType::folder);
    std::optional<SelectionListItem> noFolder;
    if (options.includeNoFolderItem)
        noFolder = noFolderItem(false);
    // The same objects (the data source keeps them until their tables are written) give the tree
    // built before.
    SelectionTreeSources sources;
    // The order counts: folders become list 0 and projects list 1, the index given to
    // differsOnlyIn and list below. Both must be added before they are moved into the worker.
    sources.add(folders);
    if (projectsRead)
        sources.add(projects);
    sources.setSortings(sortings);
    // The key holds what shapes the tree besides the sources. No filter, both flags set and only a
    // create-project row titled New give "folders|-|11|New|-|-". As the titles are part of it,
    // rows in another language get a tree of their own.
    QString key = QStringLiteral("folders|") + options.filterUuid.value_or(QStringLiteral("-")) +
        QLatin1Char('|') + QString::number(options.includeProjects) +
        QString::number(options.itemsSelectable);
    for (const std::optional<SelectionListItem> &fixed : { createProject, createFolder, noFolder })
        key += QLatin1Char('|') + (fixed ? fixed->title : QStringLiteral("-"));
    if (m_treeMemo) {
        if (std::optional<SelectionTree> kept = m_treeMemo->find(key, sources))
            co_return std::move(*kept);
        // After a write of a few projects the tree kept before is made over, not built again.
        std::optional<SelectionTreeMemo::Kept> before = m_treeMemo->latest(key);
        // A patch needs the projects to be the only difference, as folder nodes and orders are
        // reused. With a filter it is not tried: projectsChanged gets no filter and could not tell
        // which branch to leave out.
        if (before && projectsRead && !options.filterUuid && before->sources.differsOnlyIn(sources, 1)) {
            std::optional<SelectionTree> patched =
                projectsChanged(before->tree, before->sources.list<std::shared_ptr<const QVProject>>(1),
                                projects, folders, sortings, options.itemsSelectable);
            before.reset();
            if (patched) {
                m_treeMemo->keep(key, std::move(sources), *patched);
                co_return std::move(*patched);
            }
        }
    }
    struct Built
    {
        SelectionTree tree;
        bool builtInsMissing = false;
    };
    // The worker does not capture this, so the helpers it calls must be static. The coroutine must
    // not read folders or projects after this point, as they are moved away.
    Built built =
        co_await QtConcurrent::run([folders = std::move(folders), projects = std::move(projects), sortings,
                                    options, createProject, createFolder, noFolder]() mutable {
            Built result { { SelectionNode::root(), {} } };
            SelectionTree &tree = result.tree;
            // The adds to the root run in this order: create project, the two built-in projects,
            // create folder, no folder, then the sorted folders and projects.
            if (createProject)
                tree.root->add(SelectionNode::createWithData(*createProject));
            SelectionObjects sorted = shared(folders);
            sortObjectsByLevel(sorted);
            QHash<QString, SelectionObjects> childrenMap = generateChildrenMap(sorted);
            // Projects hang under folders that are in the tree, after the subfolders; the others stay
            // out with their folder.
            SelectionObjects rootProjects;
            SelectionObject inbox;
            SelectionObject oneStep;
            // The projects of one folder share its uuid text (see TreeObjectsQuery): its child list
            // is found by the text's address, and the uuid is hashed once per folder, not per project.
            QHash<const QChar *, SelectionObjects *> childrenByText;
            // The addresses stay good as keys because the list holds the projects through the
            // loop. Equal text at another address costs one more look-up and finds the same child
            // list.
            for (const std::shared_ptr<const QVProject> &project : std::as_const(projects)) {
                if (project->uuid == u"vorn_box") {
                    inbox = project;
                } else if (project->uuid == u"1_step_actions") {
                    oneStep = project;
                } else if (!project->parentUuid || project->parentUuid->isEmpty()) {
                    rootProjects.append(project);
                } else {
                    const QString &parent = *project->parentUuid;
                    auto known = childrenByText.constFind(parent.constData());
                    // A null pointer is remembered for a parent that is not among the folders, and
                    // its projects are skipped. The other pointers lead into childrenMap, so
                    // nothing may be inserted there while this loop runs.
                    if (known == childrenByText.cend()) {
                        const auto children = childrenMap.find(parent);
                        known = childrenByText.insert(parent.constData(),
                                                      children == childrenMap.end() ? nullptr : &*children);
                    }
                    if (*known)
                        (*known)->append(project);
                }
            }
            // Checked only when projects were asked for. The unfinished tree returned here is not
            // kept: the throw after the await comes before the memo is written.
            result.builtInsMissing = options.includeProjects && (!inbox || !oneStep);
            if (result.builtInsMissing)
                return result;
            // The built-in projects are hung without an entry in tree.nodes, so a look-up by their
            // uuid finds nothing there.
            if (inbox)
                tree.root->add(nodeFrom(*inbox));
            if (oneStep)
                tree.root->add(nodeFrom(*oneStep));
            if (createFolder)
                tree.root->add(SelectionNode::createWithData(*createFolder));
            if (noFolder)
                tree.root->add(SelectionNode::createWithData(*noFolder));

            SelectionObjects roots = childrenMap.value(QString()) + rootProjects;
            tree.nodes.reserve(sorted.size() + projects.size());
            // The top rows go first, and prepareChildObjects then finds them in tree.nodes and
            // fills them. In the other order the branches would sit on nodes that
            // prepareRootObjects replaces with empty ones.
            prepareRootObjects(options.filterUuid, tree.nodes, tree.root, std::move(roots),
                               options.itemsSelectable, QVSortingListType::folder, sortings);
            prepareChildObjects(childrenMap, options.filterUuid, tree.nodes, sorted, options.itemsSelectable,
                                sortings);
            return result;
        });
    if (built.builtInsMissing)
        throw UnsupportedOperationException(QStringLiteral("The built-in projects are missing"));
    if (m_treeMemo)
        m_treeMemo->keep(key, std::move(sources), built.tree);
    co_return std::move(built.tree);
}

// Keeps the candidates whose title contains the text, ignoring case, and which are neither the
// filtered object nor known to be below it. The result is a flat list in the order of the read.
QCoro::Task<QList<SelectionListItem>>
SelectionDataHelperMixin::getSearchListByType(QString text, QVObjectType type,
                                              std::optional<QString> filterUuid)
{
    SelectionObjects candidates;
    // Every object of the kind, for the ancestor walk: parents may be archived or filtered.
    QHash<QString, std::optional<QString>> parents;
    switch (type) {
    case QVObjectType::folder: {
        const QList<std::shared_ptr<const QVFolder>> all = co_await repositories().folders().getTreeFolders(
            { QVObjectState::active, QVObjectState::completed, QVObjectState::deleted });
        for (const std::shared_ptr<const QVFolder> &folder : all) {
            parents.insert(folder->uuid, folder->parentUuid);
            if (folder->state == QVObjectState::active &&
                folder->objectStatus == QVObjectStatus::defaultStatus)
                candidates.append(folder);
        }
        break;
    }
    case QVObjectType::context: {
        ContextFilter filter;
        filter.filterColorContextsChildren = false;
        filter.filterPriorityContextsChildren = false;
        candidates = co_await getAllContexts(filter);
        // Only the ancestor walk needs the parents, so without a filter the second read is saved.
        if (filterUuid) {
            const QList<std::shared_ptr<const QVContext>> all =
                co_await repositories().contexts().getTreeContexts(
                    { QVObjectState::active, QVObjectState::completed, QVObjectState::deleted });
            for (const std::shared_ptr<const QVContext> &context : all)
                parents.insert(context->uuid, context->parentUuid);
        }
        break;
    }
    case QVObjectType::project:
        candidates = shared(co_await repositories().projects().getTreeProjects(
            { QVObjectState::active }, QList { QVObjectStatus::defaultStatus }));
        break;
    default:
        unimplemented(QStringLiteral("search of this object type"));
    }
    // A short text matches most of many thousands of objects: the matching is done off the UI thread.
    co_return co_await QtConcurrent::run([needle = text.toLower(), candidates = std::move(candidates),
                                          parents = std::move(parents), filterUuid] {
        const auto underFilter = [&](const QVObject &object) {
            if (!filterUuid)
                return false;
            // Starts at the object itself, so the filtered one is dropped too. With c under b
            // under a and a filter on a, the walk tries c, b, then a, and drops c. The visited set
            // ends the walk when parents form a loop.
            QSet<QString> visited;
            std::optional<QString> current = object.uuid;
            while (current && !current->isEmpty() && !visited.contains(*current)) {
                if (*current == *filterUuid)
                    return true;
                visited.insert(*current);
                current = parents.value(*current);
            }
            return false;
        };
        QList<SelectionListItem> found;
        for (const SelectionObject &object : candidates) {
            if (!object->title.toLower().contains(needle) || underFilter(*object))
                continue;
            found.append(itemFrom(*object));
        }
        return found;
    });
}

// Puts the top rows into both the map and the tree. Without a list type they keep the given order.
// A filtered object is skipped in both places.
void SelectionDataHelperMixin::prepareRootObjects(const std::optional<QString> &filterUuid,
                                                  SelectionNodeMap &nodeMap, const SelectionNodePtr &root,
                                                  SelectionObjects rootObjects, bool itemsSelectable,
                                                  std::optional<QVSortingListType> listType,
                                                  const std::optional<Sortings> &sortings)
{
    if (listType)
        sortByStoredOrder(rootObjects,
                          *listType == QVSortingListType::folder ? QStringLiteral("root_folders")
                                                                 : QStringLiteral("root_contexts"),
                          sortings);
    for (const SelectionObject &object : std::as_const(rootObjects)) {
        if (filterUuid && object->uuid == *filterUuid)
            continue;
        const SelectionNodePtr node = nodeFrom(*object, itemsSelectable);
        nodeMap.insert(object->uuid, node);
        root->add(node);
    }
}

namespace {

bool isAncestorOrSelf(const NodePtr &candidate, const NodePtr &node)
{
    for (NodePtr current = node; current; current = current->parent()) {
        if (current == candidate)
            return true;
    }
    return false;
}

} // namespace

// Expects the objects in the order of sortObjectsByLevel and the top rows already in the map. With
// A over B over C, C gets its node first, then B is made and takes C, then A, found in the map,
// takes B with C below it.
void SelectionDataHelperMixin::prepareChildObjects(const QHash<QString, SelectionObjects> &childrenMap,
                                                   const std::optional<QString> &filterUuid,
                                                   SelectionNodeMap &nodeMap, const SelectionObjects &objects,
                                                   bool itemsSelectable,
                                                   const std::optional<Sortings> &sortings)
{
    // The deepest level first: a branch is put together before it hangs in the tree, so that adding
    // a node tells only the few nodes above it, not every ancestor up to the root.
    for (auto it = objects.crbegin(); it != objects.crend(); ++it) {
        const SelectionObject &object = *it;
        // Only the filtered object is skipped. Its descendants still get nodes in the map, but
        // these do not reach the root, which is what attachedNode tests.
        if (filterUuid && object->uuid == *filterUuid)
            continue;
        // One look-up per uuid: the map's entry is found or made once and filled in place.
        SelectionNodePtr &entry = nodeMap[object->uuid];
        if (!entry)
            entry = nodeFrom(*object, itemsSelectable);
        // A copy of the pointer, not the reference: the look-ups for children below may insert
        // into the map and leave the reference dangling.
        const SelectionNodePtr node = entry;
        const auto found = childrenMap.constFind(object->uuid);
        if (found == childrenMap.cend() || found->isEmpty())
            continue;
        SelectionObjects children = *found;
        sortByStoredOrder(children, object->uuid, sortings);
        for (const SelectionObject &child : std::as_const(children)) {
            if (filterUuid && child->uuid == *filterUuid)
                continue;
            // A branch built before its parent is taken as it is; a node that hangs elsewhere
            // already is not moved, and one above this node (parents that loop) is not hung below it.
            SelectionNodePtr &childNode = nodeMap[child->uuid];
            // If A and B name each other as parent and B comes first, B takes A; at A's turn B is
            // already above it, so a new, childless B goes below A. The map then points to the new
            // node.
            if (!childNode || childNode->parent() || isAncestorOrSelf(childNode, node))
                childNode = nodeFrom(*child, itemsSelectable);
            node->add(childNode);
        }
    }
}

// Two passes, so a child may come before its parent in the list. An object whose parent is not in
// the list gets into no child list; those without a parent go under the empty key. Siblings keep
// their order.
QHash<QString, SelectionObjects>
SelectionDataHelperMixin::generateChildrenMap(const SelectionObjects &objects)
{
    QHash<QString, SelectionObjects> map;
    map.insert(QString(), {});
    for (const SelectionObject &object : objects)
        map.insert(object->uuid, {});
    for (const SelectionObject &object : objects) {
        const auto parent = map.find(parentKey(*object));
        if (parent != map.end())
            parent->append(object);
    }
    return map;
}

// The level is the number of steps up: 0 for an object without a parent, 2 for C in A over B over
// C. A parent not in the list counts as one step and ends the walk, as does a parent already
// visited.
void SelectionDataHelperMixin::sortObjectsByLevel(SelectionObjects &objects)
{
    QHash<QString, const QVObject *> byUuid;
    byUuid.reserve(objects.size());
    for (const SelectionObject &object : std::as_const(objects))
        byUuid.insert(object->uuid, object.get());
    QHash<const QVObject *, int> levels;
    levels.reserve(objects.size());
    for (const SelectionObject &object : std::as_const(objects)) {
        int level = 0;
        QSet<const QVObject *> visited { object.get() };
        const QVObject *current = object.get();
        while (current->parentUuid && !current->parentUuid->isEmpty()) {
            ++level;
            const QVObject *parent = byUuid.value(*current->parentUuid);
            if (!parent || visited.contains(parent))
                break;
            visited.insert(parent);
            current = parent;
        }
        levels.insert(object.get(), level);
    }
    // The sort has to be stable: objects of one level keep the order of the read, which is the
    // order of siblings when no sortings are given.
    std::stable_sort(objects.begin(), objects.end(),
                     [&levels](const SelectionObject &a, const SelectionObject &b) {
                         return levels.value(a.get()) < levels.value(b.get());
                     });
}

SelectionListItem SelectionDataHelperMixin::newProjectItem(const QVObject &project)
{
    const QVIconContainer *icon =
        project.objectType() == QVObjectType::project ? &static_cast<const QVProject &>(project) : nullptr;
    // Values go by position: uuid, glyph, colour, svg, title, selectable.
    return { project.uuid,  IconHelper::projectIconBy(icon ? int(icon->iconId) : 0),
             std::nullopt,  std::nullopt,
             project.title, true };
}

SelectionListItem SelectionDataHelperMixin::newFolderItem(const QVObject &folder, bool isSelectable)
{
    return { folder.uuid, QChar(folderGlyph), std::nullopt, std::nullopt, folder.title, isSelectable };
}

SelectionListItem SelectionDataHelperMixin::newContextItem(const QString &uuid, const QString &title)
{
    std::optional<QString> svg;
    if (uuid == u"priority")
        svg = QStringLiteral("assets/icons/contexts/priority_root.svg");
    else if (uuid == u"color")
        svg = QStringLiteral("assets/icons/contexts/color_root.svg");
    return { uuid, IconHelper::contextIconBy(uuid), IconHelper::contextColorBy(uuid), svg, title, true };
}

SelectionListItem SelectionDataHelperMixin::newFileFolderItem(const QVObject &folder)
{
    return { folder.uuid, QChar(folderGlyph), std::nullopt, std::nullopt, folder.title, true };
}

SelectionListItem SelectionDataHelperMixin::createItem(SelectionType type)
{
    QString key;
    switch (type) {
    case SelectionType::context:
        key = QStringLiteral("create_new_context");
        break;
    case SelectionType::folder:
        key = QStringLiteral("create_new_category");
        break;
    case SelectionType::project:
        key = QStringLiteral("create_new_project");
        break;
    default:
        unimplemented(QStringLiteral("create row of attachment folders"));
    }
    return {
        SelectionListItem::createItemUuid, QChar(plusGlyph), std::nullopt, std::nullopt, translate(key), false
    };
}

SelectionListItem SelectionDataHelperMixin::noContextItem()
{
    return { SelectionListItem::noContextUuid,
             QChar(noContextGlyph),
             std::nullopt,
             std::nullopt,
             translate(QStringLiteral("no_context_title")),
             true };
}

// The empty uuid equals what parentKey gives for an object without a parent. The flag changes only
// the text.
SelectionListItem SelectionDataHelperMixin::noFolderItem(bool fileFolders)
{
    return { QString(),
             QChar(folderGlyph),
             std::nullopt,
             std::nullopt,
             translate(fileFolders ? QStringLiteral("file_folder.no_folder")
                                   : QStringLiteral("no_folder_title")),
             true };
}

// The uuid is also the node's key, by which projectsChanged finds a row again in the old folder
// node.
SelectionNodePtr SelectionDataHelperMixin::nodeFrom(const QVObject &object, bool itemsSelectable)
{
    return SelectionNode::create(object.uuid, itemFrom(object, itemsSelectable));
}

SelectionListItem SelectionDataHelperMixin::itemFrom(const QVObject &object, bool itemsSelectable)
{
    SelectionListItem item;
    switch (object.objectType()) {
    case QVObjectType::project:
        item = newProjectItem(object);
        break;
    case QVObjectType::folder:
        item = newFolderItem(object, itemsSelectable);
        break;
    case QVObjectType::context:
        item = newContextItem(object.uuid, object.title);
        break;
    case QVObjectType::fileFolder:
        item = newFileFolderItem(object);
        break;
    default:
        unimplemented(QStringLiteral("row of this object type"));
    }
    return item;
}

// Being in the map does not mean being shown: nodes under a filtered or unread parent have entries
// too. The walk goes up to the topmost node and gives the node back only if that is the very root
// passed in.
SelectionNodePtr SelectionDataHelperMixin::attachedNode(const SelectionNodeMap &nodeMap, const NodePtr &root,
                                                        const QString &uuid)
{
    SelectionNodePtr node = nodeMap.value(uuid);
    if (!node)
        return nullptr;
    NodePtr top = node;
    while (NodePtr parent = top->parent())
        top = parent;
    return top == root ? node : nullptr;
}

// Runs the same steps as the worker in getFoldersTree on lists the caller has read, filling the
// caller's root and map. Extra roots follow the top-level objects; one that is not also in the
// object list gets no children, since the children map is made from that list alone.
void SelectionDataHelperMixin::buildTree(const SelectionNodePtr &root, SelectionObjects objects,
                                         SelectionObjects extraRoots,
                                         const std::optional<QString> &filterUuid, SelectionNodeMap &nodeMap,
                                         bool itemsSelectable, std::optional<QVSortingListType> listType,
                                         const std::optional<Sortings> &sortings)
{
    sortObjectsByLevel(objects);
    const QHash<QString, SelectionObjects> childrenMap = generateChildrenMap(objects);
    prepareRootObjects(filterUuid, nodeMap, root, childrenMap.value(QString()) + extraRoots, itemsSelectable,
                       listType, sortings);
    prepareChildObjects(childrenMap, filterUuid, nodeMap, objects, itemsSelectable, sortings);
}
