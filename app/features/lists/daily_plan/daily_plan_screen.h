#pragma once

#include "features/lists/daily_plan/daily_plan_dependencies.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class DailyPlanBloc;
struct DateTimePickers;
class ListObjectActions;
class DailyPlanBody;
class DpNavigationBar;
class QHBoxLayout;

// The screen of the route "/daily_plan": the side panel with the month calendar (in a window wider
// than tall, unless the navigation state hides it) beside the day pages, in a rounded frame. It
// owns the daily plan's state holder, which reads today and its markers at once. Everything is made
// when the screen is first shown.
class DailyPlanScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sidePanelWidth = 300;

    // `actions` carry out the row actions; without them the rows only show.
    explicit DailyPlanScreen(DailyPlanDependencies dependencies,
                             std::shared_ptr<ListObjectActions> actions = {}, QWidget *parent = nullptr);
    ~DailyPlanScreen() override;

    void ensureBuilt();
    DailyPlanBloc *bloc() const;
    DailyPlanBody *body() const { return m_body; }
    // The date-time picker behind the calendar strip's month button.
    void setDateTimePickers(std::shared_ptr<DateTimePickers> pickers);
    QWidget *sidePanel() const { return m_panel; }
    DpNavigationBar *navigationBar() const { return m_navigationBar; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateLayout();

    DailyPlanDependencies m_deps;
    std::shared_ptr<ListObjectActions> m_actions;
    QPointer<DailyPlanBloc> m_bloc;
    QWidget *m_panel = nullptr;
    DailyPlanBody *m_body = nullptr;
    std::shared_ptr<DateTimePickers> m_pickers;
    DpNavigationBar *m_navigationBar = nullptr;
    bool m_showCalendar = true;
};
