#pragma once

#include "features/lists/common/list_holder_bloc.h"
#include "features/lists/daily_plan/daily_plan_dependencies.h"
#include "features/lists/daily_plan/daily_plan_event.h"
#include "features/lists/daily_plan/daily_plan_state.h"

#include <memory>

// The state holder of the daily plan: the lists of the days visited (a cache that every data change
// reduces to the shown day), the calendar's focused day and its marked days. A data change re-reads
// the shown day and the markers; a row action leaves the reading to its change broadcast.
//
// Events are handled one after another, so a read never overwrites the result of a read that was
// asked for after it. A day longer than a screen is shown as soon as its first screen is read; its
// whole list is read beside the events and takes the place of that first list only while it is
// still the one shown.
class DailyPlanBloc : public ListHolderBloc<DailyPlanEventFamily, DailyPlanState, DailyPlanRequestDataEvent,
                                            DailyPlanRequestIndicatorsEvent, DailyPlanFocusedDateChangedEvent,
                                            DailyPlanChangeObjectDateEvent, DailyPlanDayCompletedEvent>
{
public:
    static constexpr auto routePath = "/daily_plan";

    // Without `actions` the row actions do nothing.
    explicit DailyPlanBloc(DailyPlanDependencies dependencies,
                           std::shared_ptr<ListObjectActions> actions = {}, QObject *parent = nullptr);
    ~DailyPlanBloc() override;

    const DailyPlanDependencies &dependencies() const { return m_deps; }
    // The first weekday of the application's settings (0 = Monday); Monday without an application.
    int firstDayOfWeek() const;
    // Number of day lists read so far (tests and diagnostics).
    int dayReadCount() const { return m_dayReads; }
    int indicatorReadCount() const { return m_indicatorReads; }

protected:
    QCoro::Task<DailyPlanState> readState(DailyPlanState current) override;
    QCoro::Task<> onExtraEvent(DailyPlanEvent event) override;
    QCoro::Task<std::optional<DailyPlanState>> patchState(DailyPlanState current, DataChange change) override;

private:
    QCoro::Task<> onRequestData(DailyPlanRequestDataEvent event);
    QCoro::Task<> onFocusedDateChanged(QDateTime date);
    QCoro::Task<DailyPlanState::IndicatorSet> indicatorSetOf(QDateTime date);
    QCoro::Task<std::shared_ptr<const ListInfo>> readDay(QDateTime day);
    void completeDay(QDateTime day, std::shared_ptr<const ListInfo> shown);
    void onDayCompleted(const DailyPlanDayCompletedEvent &event);

    DailyPlanDependencies m_deps;
    // The day lists shown before their whole read replaced them.
    QSet<const ListInfo *> m_firstScreens;
    int m_dayReads = 0;
    int m_indicatorReads = 0;
};
