#pragma once

#include "features/shared/timer/timer_navigation.h"

class ActiveTimingBloc;
class DraggableTimerPanel;
class QWidget;

// The floating panel of the running timing over `area`; a tap opens the timed object: a task's
// card (at today for a recurring task), or the list of a project, folder or context.
namespace ActiveTimingWidget {

DraggableTimerPanel *create(ActiveTimingBloc *bloc, TimerNavigation navigation, QWidget *area);

void openTask(ActiveTimingBloc *bloc, const TimerNavigation &navigation, QWidget *context);

} // namespace ActiveTimingWidget
