#pragma once

#include "features/popup/object_selection/object_selection_dependencies.h"

class FeatureContext;
class QWidget;

// Opens the object picker under `anchor` (its top centre on the anchor's bottom centre) and
// completes when it closes: with the chosen row (a `SelectionListItem::noCategory()` for a
// no-folder row, the new object's row after the create row), or none when it closed without a
// choice (a click beside it, Escape, or any close in multi-choice mode).
QCoro::Task<std::optional<SelectionListItem>> showObjectSelectionDialog(QWidget *anchor, SelectionType type,
                                                                        ObjectSelectionOptions options,
                                                                        ObjectSelectionDependencies services);

// The picker as the other features receive it.
ObjectSelectionDialog makeObjectSelectionDialog(ObjectSelectionDependencies services);

// Makes the list rows' contexts button, reference chips and move-to-project entry open the picker
// as a direct editor of their object; without transactions nothing opens.
void installObjectPicker(FeatureContext &context, const ObjectSelectionDependencies &dependencies);
