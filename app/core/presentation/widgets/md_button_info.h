#pragma once

#include <QtCore/QString>

#include <functional>

// One button of a message dialog.
struct MDButtonInfo
{
    QString title;
    bool isPrimary = false;
    std::function<void()> action;
};
