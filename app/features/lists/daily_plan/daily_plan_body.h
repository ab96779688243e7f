#pragma once

#include "core/presentation/widgets/date_time_pickers.h"
#include "features/lists/daily_plan/daily_plan_pager.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class DailyPlanBloc;
class DailyPlanCalendar;
class DailyPlanListPage;
class DeviceSettings;
class NavigationBloc;
class ListHeader;
class QStackedLayout;
class QVBoxLayout;

// The daily plan's column: the day's title (or the calendar strip in a window taller than wide)
// over the page of the day of the navigation date.
class DailyPlanBody : public QWidget
{
    Q_OBJECT

public:
    // Follows and moves the date of `navigation`, when given.
    DailyPlanBody(DailyPlanBloc *bloc, NavigationBloc *navigation, QWidget *parent = nullptr);

    // Brings the screen to today.
    void selectToday();
    // Moves the navigation date (and so the page) to the day.
    void showDay(const QDateTime &day);
    // A window wider than tall shows the day's title, one taller than wide the calendar strip.
    void setWide(bool wide);
    // The date-time picker that the strip's month button opens; without it there is no button.
    void setDateTimePickers(std::shared_ptr<DateTimePickers> pickers);
    // Opens the picker on the selected day; the chosen day becomes the shown one.
    void openMonthPicker();

    const DailyPlanPager &pager() const { return m_pager; }
    DailyPlanListPage *currentPage() const { return m_page; }
    DailyPlanCalendar *calendarStrip() const { return m_calendar; }
    QString headerTitle() const;

private:
    void followNavigation(const QDateTime &date);
    void showPage(const QDateTime &day);
    void updateHeader();
    void offerMonthPicker();

    QPointer<DailyPlanBloc> m_bloc;
    QPointer<NavigationBloc> m_navigation;
    std::shared_ptr<const DeviceSettings> m_deviceSettings; // the header's date patterns
    DailyPlanPager m_pager;
    QVBoxLayout *m_layout;
    ListHeader *m_header = nullptr;
    DailyPlanCalendar *m_calendar = nullptr;
    QStackedLayout *m_pages;
    DailyPlanListPage *m_page = nullptr;
    QDateTime m_navigationDate;
    bool m_wide = true;
    std::shared_ptr<DateTimePickers> m_pickers;
};
