#pragma once

#include "core/presentation/animated_tree_view/animated_list_state_controller.h"
#include "features/popup/object_selection/selection_data_helper_mixin.h"
#include "features/popup/object_selection/selection_view_tree.h"

#include <QtCore/QStringList>

#include <variant>

// What the object picker shows: the tree or a search result, and which rows are chosen.
struct DesktopObjectSelectionState
{
    // The nodes this picker shows over the kept tree; null while a search result is shown (and
    // before the first load).
    std::shared_ptr<SelectionViewTree> view;
    SelectionNodePtr tree; // the root of `view`
    std::optional<QList<SelectionListItem>> foundItems; // none while the tree is shown
    SelectionNodePtr foundRoot; // the found items as the children of one root, made with them
    AnimatedListStateController::Rows foundRows; // the list rows of foundRoot's children
    QStringList disabledObjectUuids; // rows that cannot be tapped when several choices are allowed
    QStringList selectedObjectUuids;
    QList<SelectionNodePtr> selectedNodes; // nodes of `view` of the chosen uuids, to open their branches
};

// (Re)loads the tree and the chosen uuids and nodes; a search result disappears.
struct DosRequestDataEvent
{ };

struct DosSearchTextChangedEvent
{
    QString text;
};

// In direct-edit mode writes the choice to the edited object at once; in choose mode nothing.
struct DosToggleSelectionEvent
{
    SelectionListItem item;
};

using DesktopObjectSelectionEvent =
    std::variant<DosRequestDataEvent, DosSearchTextChangedEvent, DosToggleSelectionEvent>;
