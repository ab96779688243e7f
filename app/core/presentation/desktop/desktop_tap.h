#pragma once

#include <functional>

class QWidget;
class TapArea;

// Makes `child` a tap target of the chrome over its whole box: a tap runs `onTap`; without an
// action the target is inert.
TapArea *makeTapArea(QWidget *child, std::function<void()> onTap);
