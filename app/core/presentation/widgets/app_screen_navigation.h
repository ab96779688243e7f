#pragma once

#include <optional>

class QWidget;

// What the base screen's back action needs from the shell's navigation: the record that a task's
// view was left for another page, and the router's page stack. The shell registers its
// implementation in the service locator; without one there is never a record.
class AppScreenNavigation
{
public:
    virtual ~AppScreenNavigation() = default;

    // The page-stack depth stored with the back-navigation record; none without a record.
    virtual std::optional<int> backNavigationDepth() const = 0;
    // The number of pages on the router's current page stack.
    virtual int pageStackDepth() const = 0;
    // Reopens the task view that the record names, for the day it names.
    virtual void reopenTaskView(QWidget *context) = 0;
    // Forgets the record.
    virtual void clearBackNavigationData() = 0;

    // The registered navigation, or none.
    static AppScreenNavigation *current();
};
