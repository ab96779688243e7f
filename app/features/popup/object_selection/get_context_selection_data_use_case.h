#pragma once

#include "features/popup/object_selection/selection_data_helper_mixin.h"

// The context picker's tree and search.
class GetContextSelectionDataUseCase : public SelectionDataHelperMixin
{
public:
    GetContextSelectionDataUseCase(std::shared_ptr<TransactionRunner> transactions,
                                   std::optional<QString> filterUuid, bool includeNoContextItem);

    // A true flag leaves out its whole family (the group context and its members).
    QCoro::Task<SelectionTree> getTree(bool filterColorContexts, bool filterPriorityContexts);
    QCoro::Task<QList<SelectionListItem>> getSearchList(QString text);

    std::optional<QString> filterUuid;
    bool includeNoContextItem = false;
};
