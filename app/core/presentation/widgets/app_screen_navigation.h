#pragma once

#include "core/domain/model/back_navigation_data.h"

#include <optional>

class QWidget;

// What the base screen's back action needs from the shell's navigation: the record that a task's
// view was left for another page, the router's page stack, and the task view. The shell carries its
// implementation in the widget environment (WidgetEnvironment); without one there is never a record.
class AppScreenNavigation
{
public:
    virtual ~AppScreenNavigation() = default;

    // The current back-navigation record, if any.
    virtual std::optional<BackNavigationData> backNavigationData() const = 0;
    // The number of pages on the router's current page stack.
    virtual int pageStackDepth() const = 0;
    // Opens the view of a task for a day.
    virtual void showTaskViewDialog(QWidget *context, std::optional<QDateTime> date, QString taskUuid) = 0;
    // Forgets the record.
    virtual void clearBackNavigationData() = 0;
};
