#pragma once

#include "features/popup/object_selection/selection_data_helper_mixin.h"

// The attachment-folder pickers' trees (no-folder row, then the folders of one kind). They have no
// search.
class GetFileFolderSelectionDataUseCase : public SelectionDataHelperMixin
{
public:
    GetFileFolderSelectionDataUseCase(std::shared_ptr<TransactionRunner> transactions,
                                      std::optional<QString> filterUuid);

    QCoro::Task<SelectionTree> getTree(QVFileFolderType type);
    // Fails: the attachment-folder pickers offer no search.
    QCoro::Task<QList<SelectionListItem>> getSearchList(QString text);

    std::optional<QString> filterUuid;
};
