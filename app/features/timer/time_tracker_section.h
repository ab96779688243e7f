#pragma once

#include "features/shared/timer/timer_dependencies.h"
#include "features/shared/timer/timer_navigation.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>

#include <functional>

struct ObjectInfo;
class TimeTrackerHeader;
class TimeTrackerSectionBloc;

// The time card of a task card: the card's content and the "view and edit" button that opens the
// object's timings list; when the list closes the card recomputes.
class TimeTrackerSection : public QFrame
{
    Q_OBJECT

public:
    // `openTimings` opens the timings list with the card's current activity and calls its
    // argument when that page has closed.
    using OpenTimings = std::function<void(bool isActive, std::function<void()> onClosed)>;

    TimeTrackerSection(TimeTrackerSectionBloc *bloc, OpenTimings onOpenTimings, QWidget *parent = nullptr);

    // The card of `info` with a state holder of its own, already asked for its data; "view and
    // edit" opens the object's timings list over `parent`'s window.
    static TimeTrackerSection *forObject(TimerDependencies services, TimerNavigation navigation,
                                         const ObjectInfo &info, QWidget *parent = nullptr);

    TimeTrackerHeader *header() const { return m_header; }
    void openTimings();

private:
    QPointer<TimeTrackerSectionBloc> m_bloc;
    OpenTimings m_openTimings;
    TimeTrackerHeader *m_header;
};
