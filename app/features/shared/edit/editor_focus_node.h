#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

// Which field of which tab takes the keyboard focus when that tab is shown: the field is focused
// when its tab becomes current and the predicate (none = always) allows it. Several descriptors may
// name one tab; a tab may have none.
struct EditorFocusNode
{
    int tabIndex = 0;
    QPointer<QWidget> focusNode;
    std::function<bool()> predicate;

    bool allows() const { return !predicate || predicate(); }
};
