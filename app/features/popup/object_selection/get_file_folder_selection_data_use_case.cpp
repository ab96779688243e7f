/*
 * Lists the attachment folders of one kind below a selectable-or-not no-folder row, and refuses to
 * search. The repository returns the folders of all kinds together, so the kind is sorted out here
 * before the shared tree building runs.
 */
#include "features/popup/object_selection/get_file_folder_selection_data_use_case.h"

#include "core/domain/model/qv_file_folder.h"
#include "core/domain/repository/file_folder_repository.h"
#include "core/domain/repository/repositories.h"
#include "core/domain/util/repetition_helper.h"

GetFileFolderSelectionDataUseCase::GetFileFolderSelectionDataUseCase(
    std::shared_ptr<TransactionRunner> transactions, std::optional<QString> filterUuid_)
    : SelectionDataHelperMixin(std::move(transactions))
    , filterUuid(std::move(filterUuid_))
{ }

QCoro::Task<SelectionTree> GetFileFolderSelectionDataUseCase::getTree(QVFileFolderType type)
{
    SelectionObjects folders;
    for (const std::shared_ptr<const QVFileFolder> &folder :
         co_await repositories().fileFolders().getTreeFolders())
        if (folder->type == type)
            folders.append(folder);
    SelectionTree tree { SelectionNode::root(), {} };
    tree.root->add(SelectionNode::createWithData(noFolderItem(true)));
    // No sorting list is named and no sortings are passed, unlike for contexts.
    buildTree(tree.root, std::move(folders), {}, filterUuid, tree.nodes, true, std::nullopt, std::nullopt);
    co_return tree;
}

QCoro::Task<QList<SelectionListItem>> GetFileFolderSelectionDataUseCase::getSearchList(QString)
{
    // The co_return below is never reached, but it makes this a coroutine: the exception is stored
    // in the task and thrown where the task is awaited, not at the call.
    throw UnsupportedOperationException(QStringLiteral("unimplemented: search of attachment folders"));
    co_return {};
}
