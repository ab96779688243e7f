#pragma once

#include "core/presentation/bloc/bloc.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/shared/timer/timer_dependencies.h"

#include <QtCore/QDateTime>

#include <memory>
#include <optional>
#include <variant>

struct TimingsEditState
{
    // The timing runs (it has a start and no stop).
    bool inProgress = false;
    // A new timing (the row had neither start nor stop).
    bool isAddingTime = false;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> stopDate;

    bool operator==(const TimingsEditState &) const = default;
};

struct TEInitEvent
{ };
struct TEStartDateChangedEvent
{
    QDateTime date;
};
struct TEStopDateChangedEvent
{
    QDateTime date;
};
struct TESaveEvent
{ };
struct TEDeleteEvent
{
    std::shared_ptr<const TimingItemInfo> timingInfo;
};
using TimingsEditEvent =
    std::variant<TEInitEvent, TEStartDateChangedEvent, TEStopDateChangedEvent, TESaveEvent, TEDeleteEvent>;

// The timing editor's holder: adds a finished timing to an object, moves the start or stop of one
// timing (the stop never before the start), or deletes it. It writes only on save and delete,
// through the timing save use case, and never re-reads the row it was given, except that saving a
// timing that ran at opening keeps a stop stored meanwhile.
class TimingsEditBloc : public Bloc<TimingsEditEvent, TimingsEditState>
{
    Q_OBJECT

public:
    TimingsEditBloc(TimerDependencies services, std::shared_ptr<const TimingItemInfo> row,
                    QObject *parent = nullptr);

    const std::shared_ptr<const TimingItemInfo> &row() const { return m_row; }

protected:
    QCoro::Task<> onEvent(TimingsEditEvent event) override;

private:
    void init();
    void validate(std::optional<QDateTime> newStart, std::optional<QDateTime> newStop);
    void publish();
    QCoro::Task<> save();
    QCoro::Task<> deleteTiming();

    TimerDependencies m_services;
    std::shared_ptr<const TimingItemInfo> m_row;
    QDateTime m_start;
    std::optional<QDateTime> m_stop;
    bool m_inProgress = false;
    bool m_adding = false;
};
