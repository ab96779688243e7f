#pragma once

#include "core/presentation/bloc/visibility_aware_bloc.h"
#include "features/lists/daily_plan/daily_plan_dependencies.h"
#include "features/lists/daily_plan/daily_plan_event.h"
#include "features/lists/daily_plan/daily_plan_state.h"

#include <memory>

class ListObjectActions;

// The state holder of the daily plan: the lists of the days visited (a cache that every data change
// reduces to the shown day), the calendar's focused day and its marked days. Row actions publish
// nothing: their change broadcast makes the holder re-read the shown day and the markers.
//
// Events are handled one after another, so a read never overwrites the result of a read that was
// asked for after it.
class DailyPlanBloc : public VisibilityAwareBloc<DailyPlanEvent, DailyPlanState>
{
public:
    static constexpr auto routePath = "/daily_plan";

    // Without `actions` the row actions do nothing.
    explicit DailyPlanBloc(DailyPlanDependencies dependencies,
                           std::shared_ptr<ListObjectActions> actions = {}, QObject *parent = nullptr);
    ~DailyPlanBloc() override;

    // Stops listening to data changes, then closes.
    void close();

    // Number of day lists read so far (tests and diagnostics).
    int dayReadCount() const { return m_dayReads; }
    int indicatorReadCount() const { return m_indicatorReads; }

protected:
    QCoro::Task<> onEvent(DailyPlanEvent event) override;

private:
    QCoro::Task<> onRequestData(DailyPlanRequestDataEvent event);
    QCoro::Task<> onFocusedDateChanged(QDateTime date);
    QCoro::Task<DailyPlanState::IndicatorSet> indicatorSetOf(QDateTime date);
    QCoro::Task<std::shared_ptr<const ListInfo>> readDay(QDateTime day);
    void publish(DailyPlanState next);

    DailyPlanDependencies m_deps;
    std::shared_ptr<ListObjectActions> m_actions;
    int m_dayReads = 0;
    int m_indicatorReads = 0;
    bool m_refreshQueued = false;
};
