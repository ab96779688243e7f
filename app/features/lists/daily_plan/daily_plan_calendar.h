#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class CalendarDayGrid;
class DailyPlanBloc;
class DeviceSettings;
class QLabel;
class QToolButton;

// The calendar strip above the day pages in a window taller than wide: the selected day as title,
// a today button while another week is shown, and the week grid with its markers.
class DailyPlanCalendar : public QWidget
{
    Q_OBJECT

public:
    DailyPlanCalendar(DailyPlanBloc *bloc, std::function<void()> onToday,
                      std::function<void(const QDateTime &)> onDaySelected, QWidget *parent = nullptr);

    // "today, 5 March 2024": the relative word for today, tomorrow and yesterday, then the long date.
    static QString titleOf(const QDateTime &selectedDate, const DeviceSettings &settings);

    QString title() const;
    bool isTodayButtonShown() const;
    // The month button, shown while it has an action.
    void setMonthAction(std::function<void()> action);
    QToolButton *monthButton() const { return m_monthButton; }
    CalendarDayGrid *grid() const { return m_grid; }

private:
    void render();
    void showFocused(const QDateTime &focused);

    QPointer<DailyPlanBloc> m_bloc;
    QLabel *m_title;
    QToolButton *m_todayButton;
    QToolButton *m_monthButton;
    std::function<void()> m_monthAction;
    CalendarDayGrid *m_grid;
    QDateTime m_shownSelected;
    std::shared_ptr<const QSet<QDateTime>> m_shownIndicators;
};
