#pragma once

#include "features/navigation_tree_view/tree_item_data.h"

#include <QtCore/QString>

#include <memory>
#include <optional>

// The tree a side bar shows and the row it highlights. States with the same tree object and the
// same selection are equal; every completed build makes a new tree object.
struct NavigationTreeViewState
{
    std::shared_ptr<const TreeData> treeData;
    std::optional<QString> selectedUuid;

    friend bool operator==(const NavigationTreeViewState &, const NavigationTreeViewState &) = default;
    QString toString() const;
};
