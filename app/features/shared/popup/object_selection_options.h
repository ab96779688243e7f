#pragma once

#include "features/shared/popup/selection_list_item.h"

#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

// What a caller of the object picker hands over besides the picker's kind.
struct ObjectSelectionOptions
{
    // The object being edited: it and everything below it are not offered.
    std::optional<QString> filterUuid;
    // Both set: every choice is written to this object at once (its contexts or its parent).
    std::optional<QVObjectType> objectType;
    std::optional<QString> objectUuid;
    // Shown as chosen when the picker opens; the first is scrolled into view.
    QStringList selectedObjectUuids;
    // Several choices in one opening; by default only the context picker allows them.
    std::optional<bool> useMultiSelection;

    bool isDirectEdit() const { return objectType && objectUuid; }
};

// Opens the editor of a new object of the picker's kind over `over` and calls `onSaved` with the
// new object's row once it has been stored; an editor closed without saving calls nothing.
// Registered by the editors through the shell; none leaves the picker's create row disabled.
using ObjectCreationOpener =
    std::function<void(QWidget *over, SelectionType type, std::function<void(SelectionListItem)> onSaved)>;

// The object picker as other features reach it (handed in by the shell): completes with the
// chosen row, or none when the picker closed without a choice.
using ObjectSelectionDialog = std::function<QCoro::Task<std::optional<SelectionListItem>>(
    QWidget *anchor, SelectionType type, ObjectSelectionOptions options)>;
