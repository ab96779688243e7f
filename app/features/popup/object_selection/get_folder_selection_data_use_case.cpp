/*
 * Passes the folder picker's one setting, the filter uuid, on to the shared folder tree and the
 * shared search, with the other tree options left at their defaults.
 */
#include "features/popup/object_selection/get_folder_selection_data_use_case.h"

GetFolderSelectionDataUseCase::GetFolderSelectionDataUseCase(std::shared_ptr<TransactionRunner> transactions,
                                                             std::optional<QString> filterUuid_)
    : SelectionDataHelperMixin(std::move(transactions))
    , filterUuid(std::move(filterUuid_))
{ }

QCoro::Task<SelectionTree> GetFolderSelectionDataUseCase::getTree()
{
    FoldersTreeOptions options;
    options.filterUuid = filterUuid;
    return getFoldersTree(options);
}

QCoro::Task<QList<SelectionListItem>> GetFolderSelectionDataUseCase::getSearchList(QString text)
{
    // The same filter as in the tree, so both views follow one rule.
    return getSearchListByType(std::move(text), QVObjectType::folder, filterUuid);
}
