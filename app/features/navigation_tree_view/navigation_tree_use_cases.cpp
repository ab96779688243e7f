/*
 * Builds the side-bar trees in two stages. On the calling thread the objects, stored orders and
 * translated texts are read; a worker thread then sorts the objects by level, groups them by
 * parent, and makes nodes from them. The result carries the root and a map of nodes, which the
 * shared helpers fill along the way. The worker lambdas capture copies, so they touch neither the
 * repositories nor the use case's own fields.
 */
#include "features/navigation_tree_view/navigation_tree_use_cases.h"

#include "core/common/localization/localization.h"
#include "core/domain/model/qv_context.h"
#include "core/domain/model/qv_file_folder.h"
#include "core/domain/model/qv_folder.h"
#include "core/domain/model/qv_project.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/file_folder_repository.h"
#include "core/domain/repository/folder_repository.h"
#include "core/domain/repository/project_repository.h"
#include "core/domain/repository/repositories.h"
#include "core/domain/repository/sorting_repository.h"
#include "core/domain/repository/transaction_runner.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <array>

namespace {

constexpr char16_t noContextGlyph = 0xE804;
constexpr char16_t mediaGlyph = 0xE869;
constexpr char16_t audioGlyph = 0xE870;
constexpr char16_t fileGlyph = 0xE86D;

// Turns a list of one object type into the common list the tree helpers take. The pointers are
// shared; the objects are not copied.
template<typename T> TreeObjects shared(const QList<std::shared_ptr<const T>> &objects)
{
    TreeObjects result;
    result.reserve(objects.size());
    for (const std::shared_ptr<const T> &object : objects)
        result.append(object);
    return result;
}

// An absent and an empty parent both mean the top level.
bool hasParent(const QVObject &object)
{
    return object.parentUuid && !object.parentUuid->isEmpty();
}

} // namespace

NavigationTreeUseCase::NavigationTreeUseCase(std::shared_ptr<TransactionRunner> transactions)
    : m_transactions(std::move(transactions))
{ }

NavigationTreeUseCase::~NavigationTreeUseCase() = default;

// One read brings the orders of all lists of the type, keyed by list id, so building the tree
// needs no further reads.
QCoro::Task<TreeSortings> NavigationTreeUseCase::readSortings(QVSortingListType listType)
{
    TreeSortings byList;
    for (QVSorting &sorting : co_await m_transactions->repositories().sortings().getAllSortings(listType))
        byList.insert(sorting.listId, std::move(sorting));
    co_return byList;
}

// Folders and projects are read with the same filter, active and of default status. Projects are
// mixed into the folders' child lists before any node is made, so that stored orders can cover
// both kinds together.
QCoro::Task<BuiltTree> ProjectNavigationTreeUseCase::build()
{
    Repositories &repositories = m_transactions->repositories();
    TreeObjects folders = shared(co_await repositories.folders().getTreeFolders(
        { QVObjectState::active }, QList { QVObjectStatus::defaultStatus }));
    const QList<std::shared_ptr<const QVProject>> projects = co_await repositories.projects().getTreeProjects(
        { QVObjectState::active }, QList { QVObjectStatus::defaultStatus });
    const TreeSortings sortings = co_await readSortings(QVSortingListType::folder);
    // The tree is made off the UI thread: its nodes are plain values until a view listens to them.
    co_return co_await QtConcurrent::run([folders, projects, sortings]() mutable {
        // The sort changes the captured list in place, which is why the lambda is mutable. It
        // comes before the grouping, so the child lists are filled from the level-sorted list.
        sortObjectsByLevel(folders);
        QHash<QString, TreeObjects> childrenMap = generateChildrenMap(folders);
        std::shared_ptr<const QVProject> oneStep;
        for (const std::shared_ptr<const QVProject> &project : projects) {
            if (project->uuid == TreeKeys::inbox)
                continue;
            // Set aside here and added to the root at the end, which keeps it out of the ordering
            // of the other top-level rows.
            if (project->uuid == TreeKeys::oneStepActions) {
                oneStep = project;
                continue;
            }
            // A project whose folder is not loaded stays out of the tree.
            const auto children = childrenMap.find(hasParent(*project) ? *project->parentUuid : QString());
            // Example: a project with parent "f1" joins the list under "f1" if that key exists;
            // one without a parent looks up the empty key, the top level. A missing key is not
            // created.
            if (children != childrenMap.end())
                children->append(project);
        }
        BuiltTree tree { TreeItemNode::root(), {} };
        // The top-level nodes are made first, then the deeper ones; both steps share tree.nodes.
        prepareRootObjects(QVSortingListType::folder, tree.nodes, tree.root, childrenMap.value(QString()),
                           sortings);
        prepareChildObjects(tree.nodes, childrenMap, folders, sortings);
        // Added after the ordered rows, so it comes last. It is placed on the root directly and
        // not entered in tree.nodes here.
        if (oneStep)
            tree.root->add(createNodeFromObject(*oneStep));
        return tree;
    });
}

// A row with no stored object behind it: its uuid is a fixed key and its title a translation. It
// has the context type, so opening it goes through the same path as a context.
TreeItemData ContextNavigationTreeUseCase::noContextItem()
{
    TreeItemData item;
    item.uuid = QString::fromUtf16(TreeKeys::noContext);
    item.icon = QChar(noContextGlyph);
    item.title = translate(QStringLiteral("no_context_title"));
    item.objectType = QVObjectType::context;
    return item;
}

// Contexts are read by state alone, and the fixed row is added after the ordered ones, so a stored
// order cannot move it from the end.
QCoro::Task<BuiltTree> ContextNavigationTreeUseCase::build()
{
    TreeObjects contexts =
        shared(co_await m_transactions->repositories().contexts().getTreeContexts({ QVObjectState::active }));
    const TreeSortings sortings = co_await readSortings(QVSortingListType::context);
    // Texts are looked up here, on the UI thread; the tree is made off it.
    TreeItemData noContext = noContextItem();
    co_return co_await QtConcurrent::run([contexts, sortings, noContext]() mutable {
        sortObjectsByLevel(contexts);
        const QHash<QString, TreeObjects> childrenMap = generateChildrenMap(contexts);
        BuiltTree tree { TreeItemNode::root(), {} };
        prepareRootObjects(QVSortingListType::context, tree.nodes, tree.root, childrenMap.value(QString()),
                           sortings);
        prepareChildObjects(tree.nodes, childrenMap, contexts, sortings);
        tree.root->add(TreeItemNode::create(noContext.uuid, noContext));
        return tree;
    });
}

// Makes the row of one category, with a fixed key for a uuid. The file type is stored in the item
// because the row's route is chosen by it.
TreeItemData FileFolderNavigationTreeUseCase::categoryItem(QVFileFolderType type)
{
    TreeItemData item;
    item.objectType = QVObjectType::fileFolder;
    item.fileFolderType = type;
    switch (type) {
    case QVFileFolderType::media:
        item.uuid = QString::fromUtf16(TreeKeys::mediaRoot);
        item.icon = QChar(mediaGlyph);
        item.title = translate(QStringLiteral("photo_and_video"));
        break;
    case QVFileFolderType::audio:
        item.uuid = QString::fromUtf16(TreeKeys::audioRoot);
        item.icon = QChar(audioGlyph);
        item.title = translate(QStringLiteral("audio_recordings"));
        break;
    case QVFileFolderType::file:
        item.uuid = QString::fromUtf16(TreeKeys::fileRoot);
        item.icon = QChar(fileGlyph);
        item.title = translate(QStringLiteral("other_files"));
        break;
    }
    return item;
}

// Unlike the other trees, the top level here is the three fixed categories; a folder without a
// parent goes below the category of its type.
QCoro::Task<BuiltTree> FileFolderNavigationTreeUseCase::build()
{
    TreeObjects folders = shared(co_await m_transactions->repositories().fileFolders().getTreeFolders());
    const TreeSortings sortings = co_await readSortings(QVSortingListType::folder);
    // The categories in the order media, audio, file; their texts are looked up here, on the UI
    // thread, and the tree is made off it.
    const std::array<QVFileFolderType, 3> kinds { QVFileFolderType::media, QVFileFolderType::audio,
                                                  QVFileFolderType::file };
    // Index i means the same category in kinds, categoryItems and categories; the lookup below
    // depends on this.
    std::array<TreeItemData, 3> categoryItems;
    for (size_t i = 0; i < kinds.size(); ++i)
        categoryItems[i] = categoryItem(kinds[i]);
    co_return co_await QtConcurrent::run([folders, sortings, kinds, categoryItems]() mutable {
        sortObjectsByLevel(folders);
        const QHash<QString, TreeObjects> childrenMap = generateChildrenMap(folders);
        BuiltTree tree { TreeItemNode::root(), {} };
        std::array<TreeItemNodePtr, 3> categories;
        for (size_t i = 0; i < kinds.size(); ++i) {
            // Categories join the root before any folder is placed, so one without folders still
            // shows.
            categories[i] = TreeItemNode::create(categoryItems[i].uuid, categoryItems[i]);
            tree.root->add(categories[i]);
        }
        // Top-level folders keep the order of the level-sorted list; deeper ones follow stored orders.
        for (const TreeObject &object : childrenMap.value(QString())) {
            // The cast holds because the map was built from file folders alone.
            const auto *folder = static_cast<const QVFileFolder *>(object.get());
            const TreeItemNodePtr node = createNodeFromObject(*folder);
            // Entered before prepareChildObjects() runs, which gets this map to work on.
            tree.nodes.insert(folder->uuid, node);
            // The position found is the category's index: an audio folder is found at 1 and goes
            // to categories[1]. The index is not checked, so a new folder type needs an entry in
            // kinds too.
            const auto kind = std::find(kinds.begin(), kinds.end(), folder->type);
            categories[size_t(kind - kinds.begin())]->add(node);
        }
        prepareChildObjects(tree.nodes, childrenMap, folders, sortings);
        return tree;
    });
}

// The file-folder case leaves the switch and is served by the last return, which also gives the
// function a result on every path.
std::unique_ptr<NavigationTreeUseCase>
makeNavigationTreeUseCase(NavigationTreeType type, std::shared_ptr<TransactionRunner> transactions)
{
    switch (type) {
    case NavigationTreeType::project:
        return std::make_unique<ProjectNavigationTreeUseCase>(std::move(transactions));
    case NavigationTreeType::context:
        return std::make_unique<ContextNavigationTreeUseCase>(std::move(transactions));
    case NavigationTreeType::fileFolder:
        break;
    }
    return std::make_unique<FileFolderNavigationTreeUseCase>(std::move(transactions));
}
