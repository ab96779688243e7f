#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/bloc/visibility_aware_bloc.h"
#include "features/shared/timer/time_tracker_date_formatter.h"
#include "features/shared/timer/timer_dependencies.h"
#include "features/timer/time_tracker/time_tracker_period.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <variant>

// One row of the time tracker: an object that received time in the period, with its total.
struct TTListObjectData
{
    QString uuid;
    QString title;
    QString durationTitle;
    bool completed = false;
    bool skipped = false;
    // Projects only.
    std::optional<qint64> iconId;
    QVObjectType objectType = QVObjectType::task;

    bool operator==(const TTListObjectData &) const = default;
};

struct TimeTrackerState
{
    QDateTime selectedDate;
    // The running object's row total while a timing that started today runs.
    std::optional<QString> activeDurationTitle;
    std::optional<QString> activeTimingTaskUuid;
    QString totalDurationTitle;
    int currentPage = TimeTrackerPeriod::todayPage;
    QList<TTListObjectData> listItems;
    QString previousTotalDurationTitle;
    int previousPage = 0;
    QList<TTListObjectData> previousListItems;
    TimeTrackerViewType viewType = TimeTrackerViewType::day;

    bool operator==(const TimeTrackerState &) const = default;
};

struct TrackerInitEvent
{ };
struct TrackerDateChangedEvent
{
    QDateTime newDate;
    int page = TimeTrackerPeriod::todayPage;
};
struct TrackerTimerTickEvent
{ };
struct TrackerViewTypeChangedEvent
{
    TimeTrackerViewType type = TimeTrackerViewType::day;
};
using TimeTrackerEvent = std::variant<TrackerInitEvent, TrackerDateChangedEvent, TrackerTimerTickEvent,
                                      TrackerViewTypeChangedEvent>;

// The app-wide holder of the time tracker: for one day, week or month, every task, project,
// folder and context that received time, with its total (an object's own time plus that of
// everything below it or carrying it), and the period's total with overlaps counted once. It
// reloads on timing and task broadcasts and on the ticker's resume and stop (deferred while its
// screen is hidden), and advances the totals on ticks without reading.
class TimeTrackerBloc : public VisibilityAwareBloc<TimeTrackerEvent, TimeTrackerState>
{
    Q_OBJECT

public:
    static constexpr auto routePath = "/time_tracker";

    explicit TimeTrackerBloc(TimerDependencies services, QObject *parent = nullptr);
    ~TimeTrackerBloc() override;

    void close();
    // Counts the loads waiting, so that a load with a newer one behind it is skipped.
    void add(TimeTrackerEvent event);
    int firstWeekday() const;
    const TimerDependencies &services() const { return m_services; }

protected:
    QCoro::Task<> onEvent(TimeTrackerEvent event) override;

private:
    QCoro::Task<> load(QDateTime date, int page, TimeTrackerViewType type);
    void timerTick();
    void reloadShown();

    TimerDependencies m_services;
    QString m_tickerListenerId;
    QMetaObject::Connection m_listening;
    qint64 m_runningSeconds = 0;
    qint64 m_totalSeconds = 0;
    // What the last load found running: a timing in the period (the total ticks) and one that
    // started today (its row ticks too).
    bool m_totalTicks = false;
    bool m_rowTicks = false;
    // The rows that receive the running timing's time by roll-up (its project, folders and
    // contexts), with their totals: they tick with the running row.
    QHash<QString, qint64> m_rolledUpSeconds;
    QDate m_loadedOn;
    int m_queuedLoads = 0;
    int m_queuedViewChanges = 0;
};
