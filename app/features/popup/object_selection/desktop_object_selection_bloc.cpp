/*
 * Feeds an object picker: it loads a selection tree or a flat list of search results, tracks the
 * selected uuids and, in direct edit, writes a toggled item to the stored object. Events enter
 * through onEvent(). A data request merges the stored and given selections and emits a state with
 * a tree; a search swaps that tree for a list; a toggle answers through the toggleHandled signal.
 * The selection type decides which use case supplies the data, and that use case is created on
 * first need. m_selectedUuids carries the selection from one data request or context toggle to the
 * next.
 */
#include "features/popup/object_selection/desktop_object_selection_bloc.h"

#include "core/common/release_off_thread.h"
#include "core/domain/containers/qv_containers.h"
#include "core/domain/model/qv_object.h"
#include "core/domain/repository/repositories.h"
#include "core/domain/repository/transaction_runner.h"
#include "core/domain/usecases/objects/change_parent_usecase.h"
#include "core/domain/usecases/objects/changed_fields.h"
#include "core/domain/usecases/objects/repository_getter_mixin.h"
#include "core/domain/util/data_change_notifier.h"
#include "features/popup/object_selection/get_context_selection_data_use_case.h"
#include "features/popup/object_selection/get_file_folder_selection_data_use_case.h"
#include "features/popup/object_selection/get_folder_selection_data_use_case.h"
#include "features/popup/object_selection/get_project_selection_data_use_case.h"
#include "features/popup/object_selection/selection_tree_memo.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace {

// Contexts that exclude one another: toggledContexts() drops the other members when one of them is
// added.
const QStringList &colorFamily()
{
    static const QStringList uuids = { QStringLiteral("aqua"),        QStringLiteral("blue"),
                                       QStringLiteral("brown"),       QStringLiteral("deep_purple"),
                                       QStringLiteral("gold"),        QStringLiteral("grey"),
                                       QStringLiteral("light_green"), QStringLiteral("orange"),
                                       QStringLiteral("purple"),      QStringLiteral("red") };
    return uuids;
}

// Same rule as for the colors, but a separate family: an object may carry one priority and one
// color together.
const QStringList &priorityFamily()
{
    static const QStringList uuids = { QStringLiteral("priority1"), QStringLiteral("priority2"),
                                       QStringLiteral("priority3"), QStringLiteral("priority4") };
    return uuids;
}

// One transaction: the object's contexts with `contextUuid` toggled. False when nothing was written.
// Whether the object was written; none when it is gone (nothing to edit).
QCoro::Task<std::optional<bool>> writeContexts(Repositories &tx, QString uuid, QVObjectType type,
                                               QString contextUuid)
{
    // The object is read inside the transaction, so the toggle applies to the contexts stored now
    // and not to the list the picker shows, which may be older.
    const std::unique_ptr<ObjectRepository> repository = repositoryByType(tx, type);
    const std::shared_ptr<QVObject> object = co_await repository->getObject(uuid);
    // dynamic_cast of a null pointer gives null, so a missing object and one that holds no
    // contexts both end in nullopt.
    auto *contexts = dynamic_cast<QVContextsContainer *>(object.get());
    if (!contexts)
        co_return std::nullopt;
    const QStringList next = DesktopObjectSelectionBloc::toggledContexts(contexts->contextUuids, contextUuid);
    if (next == contexts->contextUuids)
        co_return false;
    // The changed field, the time from the transaction's clock and the cleared sync flag are set
    // before the save, so they are stored together with the new contexts.
    recordChangedFields(*object, { field_names::contexts });
    object->changedDate = co_await tx.clock().now();
    object->isSynced = false;
    contexts->contextUuids = next;
    co_await repository->saveObject(*object);
    co_return true;
}

} // namespace

DesktopObjectSelectionBloc::DesktopObjectSelectionBloc(ObjectCommandDependencies services, SelectionType type,
                                                       ObjectSelectionOptions options, QObject *parent)
    : Bloc(DesktopObjectSelectionState {}, parent)
    , m_services(std::move(services))
    , m_type(type)
    , m_options(std::move(options))
    , m_filterUuid(m_options.filterUuid)
{
    // For an edited context the picker chooses its parent, and there can be only one, so this
    // overrides a multi-selection option. Otherwise an unset option means multi-selection for
    // contexts and single selection for the other types. An explicit filterUuid takes precedence
    // over the one derived below.
    const bool parentPicker = m_options.objectType == QVObjectType::context;
    m_multiSelection = !parentPicker && m_options.useMultiSelection.value_or(type == SelectionType::context);
    m_filterContextFamilies = type == SelectionType::context && !m_multiSelection;
    // An object never becomes its own descendant: the edited folder, context or attachment folder
    // is left out with its subtree.
    if (!m_filterUuid && m_options.isDirectEdit() && *m_options.objectType == objectTypeOf(type))
        m_filterUuid = m_options.objectUuid;
}

DesktopObjectSelectionBloc::~DesktopObjectSelectionBloc()
{
    // A tree of many thousand nodes takes longer than a frame to free.
    releaseOffThread(takeState());
}

// Tells the two kinds of direct edit apart: a task or project in a context picker has its context
// list changed, while other combinations set the object's parent. Callers rely on isDirectEdit()
// meaning that objectType and objectUuid are set, as both are dereferenced without a further
// check.
bool DesktopObjectSelectionBloc::editsContexts() const
{
    return m_type == SelectionType::context && m_options.isDirectEdit() &&
        (*m_options.objectType == QVObjectType::task || *m_options.objectType == QVObjectType::project);
}

bool DesktopObjectSelectionBloc::isColorContext(const QString &uuid)
{
    return colorFamily().contains(uuid);
}

bool DesktopObjectSelectionBloc::isPriorityContext(const QString &uuid)
{
    return priorityFamily().contains(uuid);
}

// Works on its own copy of the list and returns it. Examples: "blue" toggled in [red, home] gives
// [home, blue], because red is of the same family; "red" toggled in [red, home] gives [home].
QStringList DesktopObjectSelectionBloc::toggledContexts(QStringList list, const QString &uuid)
{
    // Deselecting returns early, so the family rule below applies only when a context is added.
    // removeAll also clears duplicates.
    if (list.contains(uuid)) {
        list.removeAll(uuid);
        return list;
    }
    const QStringList *family = isPriorityContext(uuid) ? &priorityFamily()
        : isColorContext(uuid)                          ? &colorFamily()
                                                        : nullptr;
    if (family)
        list.removeIf([family](const QString &member) { return family->contains(member); });
    list.append(uuid);
    return list;
}

QCoro::Task<> DesktopObjectSelectionBloc::onEvent(DesktopObjectSelectionEvent event)
{
    if (std::holds_alternative<DosRequestDataEvent>(event)) {
        co_await requestData();
    } else if (auto *search = std::get_if<DosSearchTextChangedEvent>(&event)) {
        co_await searchTextChanged(search->text);
    } else if (auto *toggle = std::get_if<DosToggleSelectionEvent>(&event)) {
        // The bloc may be destroyed while the toggle is awaited, so the signal is sent only if it
        // still exists.
        QPointer<DesktopObjectSelectionBloc> self(this);
        bool succeeded = false;
        try {
            succeeded = co_await toggleSelection(toggle->item);
        } catch (...) {
            // Whoever waits for the answer gets a false before the exception travels on to the
            // caller of onEvent().
            if (self)
                Q_EMIT self->toggleHandled(false);
            throw;
        }
        if (self)
            Q_EMIT self->toggleHandled(succeeded);
    }
}

QCoro::Task<> DesktopObjectSelectionBloc::requestData()
{
    // Starts from the earlier selection, so a reload keeps it when the stored object is gone or
    // has no parent to offer.
    QStringList selected = m_selectedUuids;
    // In direct edit the stored object is the source: its contexts, or its parent as the single
    // selected uuid, replace the earlier selection.
    if (m_options.isDirectEdit()) {
        Repositories &repositories = m_services.transactions->repositories();
        const std::unique_ptr<ObjectRepository> repository =
            repositoryByType(repositories, *m_options.objectType);
        const std::shared_ptr<QVObject> object = co_await repository->getObject(*m_options.objectUuid);
        if (object) {
            const auto *contexts = dynamic_cast<const QVContextsContainer *>(object.get());
            if (editsContexts() && contexts)
                selected = contexts->contextUuids;
            else if (!editsContexts() && object->parentUuid && !object->parentUuid->isEmpty())
                selected = { *object->parentUuid };
        }
    }
    // The preselected uuids follow the stored ones; removeDuplicates keeps the first occurrence,
    // so the stored order wins.
    selected.append(m_options.selectedObjectUuids);
    selected.removeDuplicates();
    SelectionTree tree = co_await buildTree();
    // Assigned only after the tree is built: if buildTree() throws, the former selection stays in
    // place.
    m_selectedUuids = selected;
    // Starts from an empty state and not from the current one, so results of an earlier search are
    // dropped when the tree returns.
    DesktopObjectSelectionState next;
    next.view = std::make_shared<SelectionViewTree>(std::move(tree));
    next.tree = next.view->root();
    // Neither uuid belongs to a family above, so toggledContexts() would add them like ordinary
    // contexts; the state lists them as disabled.
    if (m_type == SelectionType::context)
        next.disabledObjectUuids = { QStringLiteral("priority"), QStringLiteral("color") };
    next.selectedObjectUuids = m_selectedUuids;
    next.selectedNodes = nodesOf(next.view.get(), m_selectedUuids);
    emit(std::move(next));
}

QCoro::Task<> DesktopObjectSelectionBloc::searchTextChanged(QString text)
{
    QList<SelectionListItem> found;
    switch (m_type) {
    case SelectionType::context:
        found = co_await contextSelection().getSearchList(text);
        break;
    case SelectionType::folder:
        found = co_await folderSelection().getSearchList(text);
        break;
    case SelectionType::project:
        found = co_await projectSelection().getSearchList(text);
        break;
    default:
        found = co_await fileFolderSelection().getSearchList(text);
        break;
    }
    // A one-letter search may find thousands: their flat list's nodes and rows are made off the UI
    // thread.
    struct Made
    {
        SelectionNodePtr root;
        AnimatedListStateController::Rows rows;
    };
    // The lambda captures its own copy of the list, which is cheap because QList shares its data,
    // and leaves `found` free to be moved into the state below. The nodes are finished before the
    // result is handed back, so the two threads do not work on them at the same time.
    Made made = co_await QtConcurrent::run([found] {
        Made result { SelectionNode::root(), {} };
        for (const SelectionListItem &item : found)
            result.root->add(SelectionNode::create(item.uuid, item));
        result.rows = AnimatedListStateController::rowsOf(result.root->childrenAsList());
        return result;
    });
    // The state is copied after the awaits, so it holds the current selection. Clearing view and
    // tree marks the change from the tree to the flat list.
    DesktopObjectSelectionState next = state();
    next.view = nullptr;
    next.tree = nullptr;
    next.foundItems = std::move(found);
    next.foundRoot = std::move(made.root);
    next.foundRows = std::move(made.rows);
    emit(std::move(next));
}

QCoro::Task<bool> DesktopObjectSelectionBloc::toggleSelection(SelectionListItem item)
{
    // Outside direct edit nothing is written and no state is emitted; the toggle just counts as
    // handled.
    if (!m_options.isDirectEdit())
        co_return true;
    const QString uuid = *m_options.objectUuid;
    const QVObjectType type = *m_options.objectType;
    if (editsContexts()) {
        const QString contextUuid = item.uuid;
        // The bloc may go away while the transaction runs. What is needed afterwards is therefore
        // held locally: the uuid and type as copies, the notifier through a shared pointer.
        QPointer<DesktopObjectSelectionBloc> self(this);
        const std::shared_ptr<DataChangeNotifier> changes = m_services.changes;
        const std::optional<bool> written =
            co_await m_services.transactions->transaction<std::optional<bool>>(
                TransactionRunner::Function<std::optional<bool>>([uuid, type, contextUuid](Repositories &tx) {
                    // writeContexts() takes its strings by value, so its coroutine frame has its
                    // own copies and does not depend on this lambda's captures.
                    return writeContexts(tx, uuid, type, contextUuid);
                }));
        if (!written)
            co_return false;
        // Comes before the check of `self`: the write has happened, so others must hear of it even
        // if the picker was closed meanwhile.
        if (*written)
            changes->notify(DataChange(type, uuid));
        if (!self)
            co_return true;
        // The same toggle is applied to the picker's own list, which may differ from the stored
        // one through the preselected uuids. Keeping the result in m_selectedUuids lets a later
        // reload start from it.
        m_selectedUuids = toggledContexts(state().selectedObjectUuids, contextUuid);
        DesktopObjectSelectionState next = state();
        next.selectedObjectUuids = m_selectedUuids;
        next.selectedNodes = nodesOf(next.view.get(), m_selectedUuids);
        emit(std::move(next));
        co_return true;
    }
    // An object gone meanwhile (deleted elsewhere) cannot be moved.
    if (type != QVObjectType::resource) {
        // Objects of type resource skip this lookup and go straight to the change of parent.
        const std::unique_ptr<ObjectRepository> repository =
            repositoryByType(m_services.transactions->repositories(), type);
        if (!co_await repository->getObject(uuid))
            co_return false;
    }
    // "no_context" and the empty uuid of a no-folder row stand for no parent.
    std::optional<QString> parent;
    if (!item.uuid.isEmpty() && item.uuid != SelectionListItem::noContextUuid)
        parent = item.uuid;
    // The temporary use case lives until the awaited exec() has finished. No member is used after
    // that, so no check for a destroyed bloc is needed; this path emits no new state either.
    co_await ChangeParentUsecase(m_services, uuid, type, parent).exec();
    co_return true;
}

QCoro::Task<SelectionTree> DesktopObjectSelectionBloc::buildTree()
{
    switch (m_type) {
    case SelectionType::context:
        // One flag fills both arguments: it is set for a context picker with single selection,
        // such as the one that chooses a context's parent.
        co_return co_await contextSelection().getTree(m_filterContextFamilies, m_filterContextFamilies);
    case SelectionType::folder:
        co_return co_await folderSelection().getTree();
    case SelectionType::project:
        co_return co_await projectSelection().getTree();
    default:
        // The result of fileFolderTypeOf() is dereferenced unchecked, so a new selection type
        // needs either a case of its own here or a mapping there.
        co_return co_await fileFolderSelection().getTree(*fileFolderTypeOf(m_type));
    }
}

QList<SelectionNodePtr> DesktopObjectSelectionBloc::nodesOf(SelectionViewTree *view, const QStringList &uuids)
{
    // A uuid whose object is not in the tree (archived, filtered, missing) has no node; it is
    // skipped rather than failing the whole picker.
    QList<SelectionNodePtr> nodes;
    // A search state has no view, so a context toggled during a search gets an empty node list;
    // selectedObjectUuids still carries the full selection.
    if (!view)
        return nodes;
    for (const QString &uuid : uuids) {
        if (uuid.isEmpty())
            continue;
        if (SelectionNodePtr node = view->nodeOf(uuid))
            nodes.append(node);
    }
    return nodes;
}

GetContextSelectionDataUseCase &DesktopObjectSelectionBloc::contextSelection()
{
    // Created once and reused for both tree and search. That works because the filter uuid and the
    // options it is built from are settled in the constructor.
    if (!m_contextSelection)
        m_contextSelection = std::make_unique<GetContextSelectionDataUseCase>(
            m_services.transactions, m_filterUuid, m_options.objectType == QVObjectType::context);
    // Set on each call, also for a use case that already exists, so it works with the memo that
    // belongs to the notifier at that moment.
    m_contextSelection->keepTreesIn(SelectionTreeMemo::of(m_services.changes.get()));
    return *m_contextSelection;
}

GetFolderSelectionDataUseCase &DesktopObjectSelectionBloc::folderSelection()
{
    if (!m_folderSelection)
        m_folderSelection =
            std::make_unique<GetFolderSelectionDataUseCase>(m_services.transactions, m_filterUuid);
    m_folderSelection->keepTreesIn(SelectionTreeMemo::of(m_services.changes.get()));
    return *m_folderSelection;
}

GetProjectSelectionDataUseCase &DesktopObjectSelectionBloc::projectSelection()
{
    // Unlike the other use cases this one gets no filter uuid, so nothing is left out of the
    // project tree on that account.
    if (!m_projectSelection)
        m_projectSelection = std::make_unique<GetProjectSelectionDataUseCase>(m_services.transactions);
    m_projectSelection->keepTreesIn(SelectionTreeMemo::of(m_services.changes.get()));
    return *m_projectSelection;
}

GetFileFolderSelectionDataUseCase &DesktopObjectSelectionBloc::fileFolderSelection()
{
    // Takes the filter uuid, which keeps an edited attachment folder from being offered as its own
    // parent. No tree memo is set here, in contrast to the three use cases above.
    if (!m_fileFolderSelection)
        m_fileFolderSelection =
            std::make_unique<GetFileFolderSelectionDataUseCase>(m_services.transactions, m_filterUuid);
    return *m_fileFolderSelection;
}
