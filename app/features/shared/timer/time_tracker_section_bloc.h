#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/model/timing_span.h"
#include "core/presentation/bloc/bloc.h"
#include "features/shared/timer/timer_dependencies.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <variant>

class QVObject;

// The time card of one object: today's total, the running or last session and the all-time total
// of the object and everything below it.
struct TimeTrackerSectionState
{
    // The object itself has a running timing that started today.
    bool isActive = false;
    QString activeTimingTitle = QStringLiteral("00:00:00");
    QString todayTimingTitle = QStringLiteral("00:00:00");
    QString allTimeTimingTitle = QStringLiteral("00:00:00");
    bool hasTimingsToday = false;
    // The object's own session of today that ended last; none while today's total is zero.
    std::optional<QString> lastSessionTitle;

    bool operator==(const TimeTrackerSectionState &) const = default;
};

struct TTRequestDataEvent
{ };
struct TTStartedEvent
{ };
struct TTStoppedEvent
{ };
struct TTTimerTickEvent
{ };
using TimeTrackerSectionEvent =
    std::variant<TTRequestDataEvent, TTStartedEvent, TTStoppedEvent, TTTimerTickEvent>;

// The state holder of one time card. Its creator adds `TTRequestDataEvent` after creating it. It
// recomputes on every data-change broadcast (several in one event-loop turn lead to one
// recomputation), on the ticker's resume and stop; ticks move its counters from the clock.
//
// Starting stops whatever timing runs anywhere and starts one on this object, in one transaction.
// Stopping ends the object's stored running timings; a timing stopped or deleted meanwhile stays
// as it is.
class TimeTrackerSectionBloc : public Bloc<TimeTrackerSectionEvent, TimeTrackerSectionState>
{
    Q_OBJECT

public:
    TimeTrackerSectionBloc(TimerDependencies services, QVObjectType objectType, QString objectUuid,
                           QObject *parent = nullptr);
    ~TimeTrackerSectionBloc() override;

    void close();

    QVObjectType objectType() const { return m_objectType; }
    const QString &objectUuid() const { return m_objectUuid; }

protected:
    QCoro::Task<> onEvent(TimeTrackerSectionEvent event) override;

private:
    void onDataChange();
    QCoro::Task<> requestData();
    QCoro::Task<> started();
    QCoro::Task<> stopped();
    void timerTick();

    TimerDependencies m_services;
    QVObjectType m_objectType;
    QString m_objectUuid;
    // The figures of the last computation and when it ran; ticks add the seconds since.
    qint64 m_activeSeconds = 0;
    qint64 m_todaySeconds = 0;
    qint64 m_allTimeSeconds = 0;
    QDateTime m_computedAt;
    std::optional<TimingSpan> m_activeTiming;
    bool m_isChildTimingActive = false;
    std::shared_ptr<QVObject> m_object;
    QString m_tickerListenerId;
    QMetaObject::Connection m_listening;
    bool m_reloadPending = false;
};
