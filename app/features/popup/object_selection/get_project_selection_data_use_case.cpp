/*
 * Asks the shared folder tree for its project form, and searches projects by text without a
 * filter.
 */
#include "features/popup/object_selection/get_project_selection_data_use_case.h"

GetProjectSelectionDataUseCase::GetProjectSelectionDataUseCase(
    std::shared_ptr<TransactionRunner> transactions)
    : SelectionDataHelperMixin(std::move(transactions))
{ }

QCoro::Task<SelectionTree> GetProjectSelectionDataUseCase::getTree()
{
    FoldersTreeOptions options;
    options.includeNoFolderItem = false;
    options.includeProjects = true;
    // Folders serve only as branches here; the rows to choose are the projects in them.
    options.itemsSelectable = false;
    options.includeCreateFolderItem = false;
    // Replaces the create-folder row switched off above.
    options.includeCreateProjectItem = true;
    return getFoldersTree(options);
}

QCoro::Task<QList<SelectionListItem>> GetProjectSelectionDataUseCase::getSearchList(QString text)
{
    return getSearchListByType(std::move(text), QVObjectType::project);
}
