#include "features/popup/object_selection/get_context_selection_data_use_case.h"

#include "core/domain/model/qv_context.h"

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
    SelectionObjects contexts = co_await getAllContexts(filter);
    SelectionTree tree { SelectionNode::root(), {} };
    tree.root->add(SelectionNode::createWithData(createItem(SelectionType::context)));
    if (includeNoContextItem)
        tree.root->add(SelectionNode::create(SelectionListItem::noContextUuid, noContextItem()));
    const std::optional<Sortings> sortings = co_await readSortings(QVSortingListType::context);
    buildTree(tree.root, std::move(contexts), {}, filterUuid, tree.nodes, true, QVSortingListType::context,
              sortings);
    co_return tree;
}

QCoro::Task<QList<SelectionListItem>> GetContextSelectionDataUseCase::getSearchList(QString text)
{
    return getSearchListByType(std::move(text), QVObjectType::context, filterUuid);
}
