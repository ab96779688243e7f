#pragma once

#include "features/popup/object_selection/selection_data_helper_mixin.h"

// The project picker's tree (create row, the inbox, the one-step list, folders with their projects;
// folders cannot be chosen) and search.
class GetProjectSelectionDataUseCase : public SelectionDataHelperMixin
{
public:
    explicit GetProjectSelectionDataUseCase(std::shared_ptr<TransactionRunner> transactions);

    QCoro::Task<SelectionTree> getTree();
    QCoro::Task<QList<SelectionListItem>> getSearchList(QString text);
};
