#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class CalendarDayGrid;
class CalendarSpinBox;
class DailyPlanBloc;

// The month calendar of the daily plan's side panel: month and year steppers over the month grid
// with its markers. Rows dropped on a day become due on that day.
class DesktopCalendar : public QWidget
{
    Q_OBJECT

public:
    DesktopCalendar(DailyPlanBloc *bloc, std::function<void(const QDateTime &)> onDaySelected,
                    QWidget *parent = nullptr);

    CalendarDayGrid *grid() const { return m_grid; }
    CalendarSpinBox *monthBox() const { return m_month; }
    CalendarSpinBox *yearBox() const { return m_year; }

private:
    void stepMonths(int months);
    void render();

    QPointer<DailyPlanBloc> m_bloc;
    CalendarDayGrid *m_grid;
    CalendarSpinBox *m_month;
    CalendarSpinBox *m_year;
    QDateTime m_shownSelected;
    QDateTime m_shownFocused;
    std::shared_ptr<const QSet<QDateTime>> m_shownIndicators;
};
