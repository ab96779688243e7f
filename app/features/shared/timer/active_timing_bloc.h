#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/domain/model/qv_timing.h"
#include "core/domain/util/data_change.h"
#include "core/presentation/bloc/bloc.h"
#include "features/shared/timer/timer_dependencies.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <variant>

class QVObject;

// The one running timing of the application as the floating panel shows it.
struct ActiveTimingState
{
    QVObjectType objectType = QVObjectType::task;
    QString title;
    QString clockfaceTitle = QStringLiteral("00:00:00");
    bool isTimingActive = false;

    bool operator==(const ActiveTimingState &) const = default;
};

struct ATBRequestDataEvent
{ };
struct ATBTimerTickEvent
{ };
struct ATBCompletionRequestedEvent
{ };
struct ATBStoppedEvent
{ };
using ActiveTimingEvent =
    std::variant<ATBRequestDataEvent, ATBTimerTickEvent, ATBCompletionRequestedEvent, ATBStoppedEvent>;

// The application-wide holder of the running timing: its object's kind and title and a clock
// face that follows the clock. The shell makes one for the whole run; it reloads on timing
// broadcasts, completions and changes of the timed object's kind, on the ticker's resume and stop,
// and when the shell asks after a synchronisation.
//
// Two running timings only arise from synchronising two devices: the one started last is shown
// and a stop ends both. Completing an object that is already completed (elsewhere) only stops its
// timing; it never reopens the object.
class ActiveTimingBloc : public Bloc<ActiveTimingEvent, ActiveTimingState>
{
    Q_OBJECT

public:
    explicit ActiveTimingBloc(TimerDependencies services, QObject *parent = nullptr);
    ~ActiveTimingBloc() override;

    void close();

    // The timed object of the last load; none while no timing runs.
    const std::shared_ptr<QVObject> &object() const { return m_object; }

protected:
    QCoro::Task<> onEvent(ActiveTimingEvent event) override;

private:
    void onDataChange(const DataChange &change);
    QCoro::Task<> requestData();
    void timerTick();
    QCoro::Task<> stopped();
    QCoro::Task<> completionRequested();
    void publish(ActiveTimingState state);
    qint64 elapsedSeconds() const;

    TimerDependencies m_services;
    std::shared_ptr<QVObject> m_object;
    std::optional<QVTiming> m_timing;
    // Every running timing found by the last load.
    QStringList m_runningUuids;
    QString m_tickerListenerId;
    QMetaObject::Connection m_listening;
};
