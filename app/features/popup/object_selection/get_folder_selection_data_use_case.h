#pragma once

#include "features/popup/object_selection/selection_data_helper_mixin.h"

// The folder picker's tree (create row, no-folder row, folders) and search.
class GetFolderSelectionDataUseCase : public SelectionDataHelperMixin
{
public:
    GetFolderSelectionDataUseCase(std::shared_ptr<TransactionRunner> transactions,
                                  std::optional<QString> filterUuid);

    QCoro::Task<SelectionTree> getTree();
    QCoro::Task<QList<SelectionListItem>> getSearchList(QString text);

    std::optional<QString> filterUuid;
};
