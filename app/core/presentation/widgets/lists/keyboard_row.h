#pragma once

// Row widgets that implement this tell a list what the keyboard does with them: Enter opens the
// row (what a tap on it does) and Space toggles it (a task's completion). Context menus need
// nothing here: the list opens the row's menu region.
class KeyboardRow
{
public:
    virtual ~KeyboardRow() = default;
    // Returns false when the row cannot be opened.
    virtual bool openRow() = 0;
    // Returns false when the row has nothing to toggle.
    virtual bool toggleRow() { return false; }
};
