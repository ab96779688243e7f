#pragma once

#include "features/shared/timer/timer_navigation.h"

#include <QtWidgets/QWidget>

class ActiveTimingBloc;
class TimeTrackerBloc;
class TimeTrackerBody;
class TimerPageStack;

// The screen of "/time_tracker": the tracker's page, with the timeline and the timing editor
// pushed over it. The state holder is the application's; the screen asks it to load at opening.
class TimeTrackerScreen : public QWidget
{
    Q_OBJECT

public:
    TimeTrackerScreen(TimeTrackerBloc *bloc, TimerNavigation navigation,
                      ActiveTimingBloc *activeTiming = nullptr, QWidget *parent = nullptr);

    TimeTrackerBody *body() const { return m_body; }
    TimerPageStack *pages() const { return m_pages; }

private:
    TimeTrackerBody *m_body;
    TimerPageStack *m_pages;
};
