#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class DailyPlanBloc;
class DailyPlanBody;
class DesktopCalendar;
class QPushButton;

// The daily plan's side panel in a window wider than tall: the month calendar and the "today" and
// "tomorrow" buttons.
class DpNavigationBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 280;

    DpNavigationBar(DailyPlanBloc *bloc, DailyPlanBody *body, QWidget *parent = nullptr);

    DesktopCalendar *calendar() const { return m_calendar; }
    QPushButton *todayButton() const { return m_today; }
    QPushButton *tomorrowButton() const { return m_tomorrow; }

    // A day chosen in the calendar: today through the body, any other day as the navigation date.
    void chooseDay(const QDateTime &day);

private:
    QPointer<DailyPlanBody> m_body;
    DesktopCalendar *m_calendar;
    QPushButton *m_today;
    QPushButton *m_tomorrow;
};
