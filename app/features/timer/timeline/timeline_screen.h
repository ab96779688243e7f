#pragma once

#include "features/shared/timer/time_tracker_date_formatter.h"
#include "features/shared/timer/timer_dependencies.h"
#include "features/shared/timer/timer_navigation.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class ActiveTimingBloc;
class LoadingIndicator;
class QLabel;
class QVListView;
class TimelineBloc;
class TimingStrip;
struct TimelineState;

// The timeline page: the period's title and total in a header card, then every timing of the
// period under the row of its object, by day. Rows are built as they scroll into view; a tick
// redraws the total and the first row's strip only.
class TimelineScreen : public QWidget
{
    Q_OBJECT

public:
    TimelineScreen(TimerDependencies services, TimerNavigation navigation, QDateTime periodStart,
                   QDateTime periodEnd, TimeTrackerViewType type, ActiveTimingBloc *activeTiming = nullptr,
                   QWidget *parent = nullptr);
    ~TimelineScreen() override;

    TimelineBloc *bloc() const { return m_bloc; }
    QVListView *list() const { return m_list; }
    QString totalText() const;
    bool isLoadingShown() const;

    // Asks to delete the timing of the row at `index` (with the confirmation dialog).
    void requestDelete(int index);

private:
    void render(const TimelineState &state);
    QWidget *buildRow(int index);
    QWidget *buildSectionHeader(int position);
    void edit(int index);

    TimerDependencies m_services;
    TimerNavigation m_navigation;
    QDateTime m_periodStart;
    TimelineBloc *m_bloc;
    LoadingIndicator *m_loading;
    QWidget *m_content;
    QLabel *m_title;
    QLabel *m_total;
    QVListView *m_list;
    QPointer<TimingStrip> m_firstStrip;
};

// Pushes the timeline of the period over the page stack of `context`.
void navigateToTimeline(QWidget *context, TimerDependencies services, TimerNavigation navigation,
                        QDateTime periodStart, QDateTime periodEnd, TimeTrackerViewType type,
                        ActiveTimingBloc *activeTiming = nullptr);
