/*
 * Assembles the tree of the context picker from the active contexts, and hands a text search to
 * the shared search by object type. Reading comes first: the contexts, the sortings and the texts
 * of the special rows are all fetched before the memo is asked, because together they decide
 * whether a kept tree still fits. Only when none fits is a new tree built and then kept.
 */
#include "features/popup/object_selection/get_context_selection_data_use_case.h"

#include "core/domain/model/qv_context.h"
#include "core/domain/repository/context_repository.h"
#include "core/domain/repository/repositories.h"
#include "features/popup/object_selection/selection_tree_memo.h"

GetContextSelectionDataUseCase::GetContextSelectionDataUseCase(
    std::shared_ptr<TransactionRunner> transactions, std::optional<QString> filterUuid_,
    bool includeNoContextItem_)
    : SelectionDataHelperMixin(std::move(transactions))
    , filterUuid(std::move(filterUuid_))
    , includeNoContextItem(includeNoContextItem_)
{ }

QCoro::Task<SelectionTree> GetContextSelectionDataUseCase::getTree(bool filterColorContexts,
                                                                   bool filterPriorityContexts)
{
    ContextFilter filter;
    filter.filterColorContexts = filterColorContexts;
    filter.filterPriorityContexts = filterPriorityContexts;
    const QList<std::shared_ptr<const QVContext>> all =
        co_await repositories().contexts().getTreeContexts({ QVObjectState::active });
    const std::optional<Sortings> sortings = co_await readSortings(QVSortingListType::context);
    const SelectionListItem create = createItem(SelectionType::context);
    std::optional<SelectionListItem> noContext;
    if (includeNoContextItem)
        noContext = noContextItem();
    // The same contexts (the data source keeps them until their table is written) give the tree
    // built before.
    SelectionTreeSources sources;
    sources.add(all);
    sources.setSortings(sortings);
    // The key holds what shapes the tree besides the sources. With no filter uuid, colours left
    // out, priorities kept and no no-context row it reads "contexts|-|10|", then the create row's
    // title, then "|-". A new option that changes the tree must enter it too, or a tree built
    // under another setting could be returned.
    const QString key = QStringLiteral("contexts|") + filterUuid.value_or(QStringLiteral("-")) +
        QLatin1Char('|') + QString::number(filterColorContexts) + QString::number(filterPriorityContexts) +
        QLatin1Char('|') + create.title + QLatin1Char('|') +
        (noContext ? noContext->title : QStringLiteral("-"));
    // Without a memo the tree is built anew on every call.
    if (m_treeMemo) {
        if (std::optional<SelectionTree> kept = m_treeMemo->find(key, sources))
            co_return std::move(*kept);
    }
    SelectionTree tree { SelectionNode::root(), {} };
    tree.root->add(SelectionNode::createWithData(create));
    if (noContext)
        tree.root->add(SelectionNode::create(SelectionListItem::noContextUuid, *noContext));
    // Added after the special rows, so that these stay on top.
    buildTree(tree.root, contextsOf(all, filter), {}, filterUuid, tree.nodes, true,
              QVSortingListType::context, sortings);
    if (m_treeMemo)
        m_treeMemo->keep(key, std::move(sources), tree);
    co_return tree;
}

QCoro::Task<QList<SelectionListItem>> GetContextSelectionDataUseCase::getSearchList(QString text)
{
    return getSearchListByType(std::move(text), QVObjectType::context, filterUuid);
}
