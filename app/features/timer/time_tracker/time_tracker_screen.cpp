/*
 * Fills the screen with a page stack whose base is the tracker's body, and passes keyboard focus
 * on to that body.
 */
#include "features/timer/time_tracker/time_tracker_screen.h"

#include "features/shared/timer/timer_page_stack.h"
#include "features/timer/time_tracker/time_tracker_body.h"

#include <QtWidgets/QVBoxLayout>

// The body must be declared before the stack in the class: members are initialised in that order,
// and the stack is built around the body.
TimeTrackerScreen::TimeTrackerScreen(TimeTrackerBloc *bloc, TimerNavigation navigation,
                                     ActiveTimingBloc *activeTiming, QWidget *parent)
    : QWidget(parent)
    , m_body(new TimeTrackerBody(bloc, std::move(navigation), activeTiming))
    , m_pages(new TimerPageStack(m_body, this))
{
    setObjectName(QStringLiteral("TimeTrackerScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    setFocusProxy(m_body);
}
