#pragma once

class QScrollBar;

// Implemented by a panel that lends its scrolling to the lists inside it while one of their rows is
// dragged out of the list (the navigation tree's panel): the wheel then scrolls the panel.
class DragAutoScrollProvider
{
public:
    virtual ~DragAutoScrollProvider() = default;
    virtual QScrollBar *dragAutoScrollBar() const = 0;
};
