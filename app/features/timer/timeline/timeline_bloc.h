#pragma once

#include "core/domain/model/qv_timing.h"
#include "core/presentation/bloc/bloc.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/shared/timer/time_tracker_date_formatter.h"
#include "features/shared/timer/timer_dependencies.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <variant>

struct TimelineState
{
    // Some timing runs somewhere.
    bool isActive = false;
    // The running timing of this period.
    QString activeTimingTitle = QStringLiteral("00:00:00");
    // The period's total, overlaps counted once.
    QString allTimeTimingTitle = QStringLiteral("00:00:00");
    QString dateTitle;
    // Until the first load has finished.
    bool isLoading = true;
    QList<TimingListSection> sections;
    // `TimingItemInfo` rows, in display order.
    QList<ListItemRef> items;

    bool operator==(const TimelineState &) const = default;
};

struct TLRequestDataEvent
{ };
struct TLDeleteEvent
{
    std::shared_ptr<const TimingItemInfo> timingInfo;
};
struct TLTimerTickEvent
{ };
using TimelineEvent = std::variant<TLRequestDataEvent, TLDeleteEvent, TLTimerTickEvent>;

// Every timing that started in one period, the running one first and then by stop, latest first,
// in sections of the day they started (no section when they all started on one day), each with
// the row of the object it belongs to. It reloads on the ticker's resume and stop, when its page
// asks and after its own deletions; between loads it counts the running timing up on ticks when
// its load found it in the period.
class TimelineBloc : public Bloc<TimelineEvent, TimelineState>
{
    Q_OBJECT

public:
    // Rows are built in slices of at most this long, so that a month of timings leaves the
    // interface responsive.
    static constexpr int sliceMs = 8;

    TimelineBloc(TimerDependencies services, QDateTime periodStart, QDateTime periodEnd,
                 TimeTrackerViewType type, QObject *parent = nullptr);
    ~TimelineBloc() override;

    void close();

protected:
    QCoro::Task<> onEvent(TimelineEvent event) override;

private:
    QCoro::Task<> requestData();
    QCoro::Task<> deleteTiming(std::shared_ptr<const TimingItemInfo> row);
    void timerTick();

    TimerDependencies m_services;
    QDateTime m_periodStart;
    QDateTime m_periodEnd;
    TimeTrackerViewType m_type;
    QString m_tickerListenerId;
    qint64 m_runningSeconds = 0;
    qint64 m_totalSeconds = 0;
    // The last load found the running timing in the period.
    bool m_ticks = false;
};
