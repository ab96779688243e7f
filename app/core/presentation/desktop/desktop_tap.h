#pragma once

#include <functional>

class QWidget;

// Makes `child` a tap target of the chrome and returns the widget to place: a tap runs `onTap`;
// without an action the target is inert.
QWidget *makeTappable(QWidget *child, std::function<void()> onTap);
// Replaces the action of a target made by `makeTappable`.
void setTapAction(QWidget *tappable, std::function<void()> onTap);
