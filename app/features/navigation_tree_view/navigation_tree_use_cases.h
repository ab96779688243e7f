#pragma once

#include "features/navigation_tree_view/tree_data_mixin.h"

#include <qcoro/qcorotask.h>

#include <memory>

class TransactionRunner;

// The three tree builds of the side bar. Each is made for one build, reads each kind it shows once
// (plus all stored orders of its list type in one read) and returns the root with the nodes by uuid.
// Reading only.
class NavigationTreeUseCase : protected TreeDataMixin
{
public:
    explicit NavigationTreeUseCase(std::shared_ptr<TransactionRunner> transactions);
    virtual ~NavigationTreeUseCase();

    virtual QCoro::Task<BuiltTree> build() = 0;

protected:
    QCoro::Task<TreeSortings> readSortings(QVSortingListType listType);

    std::shared_ptr<TransactionRunner> m_transactions;
};

// Folders with their sub-folders and projects; the one-step-actions project last, never the inbox.
class ProjectNavigationTreeUseCase : public NavigationTreeUseCase
{
public:
    using NavigationTreeUseCase::NavigationTreeUseCase;
    QCoro::Task<BuiltTree> build() override;
};

// Contexts with their sub-contexts, then the "no_context" row.
class ContextNavigationTreeUseCase : public NavigationTreeUseCase
{
public:
    using NavigationTreeUseCase::NavigationTreeUseCase;
    QCoro::Task<BuiltTree> build() override;

    static TreeItemData noContextItem();
};

// The three attachment categories, each with the file folders of its kind.
class FileFolderNavigationTreeUseCase : public NavigationTreeUseCase
{
public:
    using NavigationTreeUseCase::NavigationTreeUseCase;
    QCoro::Task<BuiltTree> build() override;

    static TreeItemData categoryItem(QVFileFolderType type);
};

// The build of a tree type.
std::unique_ptr<NavigationTreeUseCase>
makeNavigationTreeUseCase(NavigationTreeType type, std::shared_ptr<TransactionRunner> transactions);
