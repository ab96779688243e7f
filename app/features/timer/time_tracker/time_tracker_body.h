#pragma once

#include "features/shared/timer/timer_navigation.h"
#include "features/timer/time_tracker/time_tracker_bloc.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class ActiveTimingBloc;
class QLabel;
class QPushButton;
class QVListView;

// The time tracker's page: the period title with the calendar button, the summary card (the
// period's total and the timeline button) with its page arrows, and the list of the objects that
// received time, each with its duration box. Left/Right and the wheel over the card change the
// page; Home returns to the current period; there is no page after it.
class TimeTrackerBody : public QWidget
{
    Q_OBJECT

public:
    TimeTrackerBody(TimeTrackerBloc *bloc, TimerNavigation navigation,
                    ActiveTimingBloc *activeTiming = nullptr, QWidget *parent = nullptr);

    int page() const { return m_page; }
    void goToPage(int page);
    // The page of a day picked in the calendar.
    void pickDay(const QDate &day);
    void openCalendar();
    void openTimeline();

    QString titleText() const;
    QString summaryText() const;
    QString summaryTitle() const;
    QVListView *list() const { return m_list; }
    // The duration box of the object's row, when it is built.
    QLabel *durationBox(const QString &uuid) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render(const TimeTrackerState &state);
    QWidget *buildRow(int index);
    QWidget *durationBoxFor(const TTListObjectData &row);
    QString boxText(const TTListObjectData &row) const;
    QWidget *buildPlaceholder();
    void fitPlaceholderText();

    QPointer<TimeTrackerBloc> m_bloc;
    TimerNavigation m_navigation;
    QPointer<ActiveTimingBloc> m_activeTiming;
    int m_page = TimeTrackerPeriod::todayPage;
    TimeTrackerViewType m_viewType = TimeTrackerViewType::day;
    QLabel *m_title;
    QWidget *m_card;
    QLabel *m_summaryTitle;
    QLabel *m_summary;
    QPushButton *m_previous;
    QPushButton *m_next;
    QVListView *m_list = nullptr;
    QList<TTListObjectData> m_rows;
    QHash<QString, QPointer<QLabel>> m_boxes;
    QPointer<QLabel> m_placeholderText;
};
