/*
 * Holds the daily plan: the lists of the days read so far, the selected and focused dates, and the
 * set of marked days for the calendar. Days are keyed by their start, and a day longer than a
 * screen is published with its first rows while a detached read fetches the rest, which comes back
 * as an event. `m_firstScreens` remembers which lists are still partial, so that they are neither
 * patched nor mistaken for whole ones. Each coroutine may be overtaken while it is suspended, so
 * results are checked against the state of that moment where it matters.
 */
#include "features/lists/daily_plan/daily_plan_bloc.h"

#include "core/domain/util/date_time_ext.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/daily_plan/day_list_patch.h"
#include "features/lists/daily_plan/get_day_list_use_case.h"
#include "features/lists/daily_plan/get_indicators_use_case.h"

#include <QtCore/QPointer>

DailyPlanBloc::DailyPlanBloc(DailyPlanDependencies dependencies, std::shared_ptr<ListObjectActions> actions,
                             QObject *parent)
    : ListHolderBloc(DailyPlanState::initial(), QString::fromLatin1(routePath), std::nullopt,
                     dependencies.routeVisibility, *dependencies.changes, std::move(actions),
                     dependencies.rows.settings, {}, parent)
    , m_deps(std::move(dependencies))
{ }

DailyPlanBloc::~DailyPlanBloc() = default;

QCoro::Task<DailyPlanState> DailyPlanBloc::readState(DailyPlanState current)
{
    // The map is keyed by the start of the day, so 14:30 on a day must become 00:00 of that day
    // before it is looked up or stored.
    const QDateTime day = DateTimeExt::startOfDay(current.selectedDate);
    current.indicatorSet = co_await indicatorSetOf(day);
    std::shared_ptr<const ListInfo> data = co_await readDay(day);
    // The other days are dropped, since whatever caused this read may have changed them too; they
    // are read again when selected.
    current.dayDataMap = { { day, std::move(data) } };
    current.selectedDate = day;
    current.focusedDate = day;
    co_return current;
}

QCoro::Task<std::optional<DailyPlanState>> DailyPlanBloc::patchState(DailyPlanState current,
                                                                     DataChange change)
{
    // Projects, occurrences, events and orders change what the day selects beyond the rows named.
    for (std::size_t i = 0; i < QVEnumTraits<QVObjectType>::names.size(); ++i) {
        const auto kind = static_cast<QVObjectType>(i);
        if (kind != QVObjectType::task && change.touches(kind))
            co_return std::nullopt;
    }
    const QDateTime day = DateTimeExt::startOfDay(current.selectedDate);
    const std::shared_ptr<const ListInfo> held = current.dayData(day);
    // A partial list is read again instead of patched: onDayCompleted looks for that very pointer,
    // and a patched copy in its place would never receive the remaining rows.
    if (!held || m_firstScreens.contains(held.get()))
        co_return std::nullopt;
    DayListPatch patch(day, m_deps);
    std::optional<std::shared_ptr<const ListInfo>> patched =
        co_await patch.patch(held, change.uuids(QVObjectType::task).value_or(QSet<QString>()));
    if (!patched)
        co_return std::nullopt;
    // Read only once the patch has succeeded, as the whole read that follows a failed one fetches
    // the indicators itself.
    current.indicatorSet = co_await indicatorSetOf(day);
    current.dayDataMap = { { day, std::move(*patched) } };
    current.focusedDate = day;
    co_return current;
}

QCoro::Task<> DailyPlanBloc::onExtraEvent(DailyPlanEvent event)
{
    if (auto *request = std::get_if<DailyPlanRequestDataEvent>(&event)) {
        // Must come before the move below, because `request` points into `event`. Of the events
        // handled here, only this one is deferred while the route is not visible.
        if (deferEventIfNotVisible(event))
            co_return;
        co_await onRequestData(std::move(*request));
    } else if (auto *indicators = std::get_if<DailyPlanRequestIndicatorsEvent>(&event)) {
        co_await onFocusedDateChanged(indicators->fromDate);
    } else if (auto *focused = std::get_if<DailyPlanFocusedDateChangedEvent>(&event)) {
        co_await onFocusedDateChanged(focused->focusedDate);
    } else if (auto *date = std::get_if<DailyPlanChangeObjectDateEvent>(&event)) {
        if (!actions())
            co_return;
        co_await actions()->changeEndDate(date->item, date->newDate);
        co_await rereadAfterAction();
    } else if (const auto *completed = std::get_if<DailyPlanDayCompletedEvent>(&event)) {
        onDayCompleted(*completed);
    }
}

// Selects a day in one of three ways. With `requestIndicators` the marks and the day are read
// again and the other days are forgotten; a day not yet held is read and added; a day already held
// is shown without reading, and only the two dates move.
QCoro::Task<> DailyPlanBloc::onRequestData(DailyPlanRequestDataEvent event)
{
    const QDateTime day = DateTimeExt::startOfDay(event.date);
    DailyPlanState next = state();
    if (event.requestIndicators) {
        next.indicatorSet = co_await indicatorSetOf(event.date);
        std::shared_ptr<const ListInfo> data = co_await readDay(day);
        next.dayDataMap = { { day, std::move(data) } };
    } else if (!state().dayDataMap.contains(day)) {
        std::shared_ptr<const ListInfo> data = co_await readDay(day);
        // Taken from the state again after the read, so that a day completed while it was
        // suspended is not overwritten by the older copy.
        next.dayDataMap = state().dayDataMap;
        next.dayDataMap.insert(day, std::move(data));
    }
    next.selectedDate = day;
    next.focusedDate = day;
    publish(std::move(next));
}

QCoro::Task<> DailyPlanBloc::onFocusedDateChanged(QDateTime date)
{
    DailyPlanState::IndicatorSet indicators = co_await indicatorSetOf(date);
    // The state is copied after the read, so changes published in the meantime survive. The
    // selected day and its list stay as they are.
    DailyPlanState next = state();
    next.focusedDate = date;
    next.indicatorSet = std::move(indicators);
    publish(std::move(next));
}

QCoro::Task<DailyPlanState::IndicatorSet> DailyPlanBloc::indicatorSetOf(QDateTime date)
{
    ++m_indicatorReads;
    // Any date stands for its whole month: 17 March gives 1 March at 00:00, the start of the month
    // to read.
    const QDateTime firstOfMonth = DateTimeExt::startOfDay(DateTimeExt::setDay(date, 1));
    co_return std::make_shared<const QSet<QDateTime>>(
        co_await GetIndicatorsUseCase(firstOfMonth, m_deps.markers, IndicatorsPeriod::month).get());
}

QCoro::Task<std::shared_ptr<const ListInfo>> DailyPlanBloc::readDay(QDateTime day)
{
    ++m_dayReads;
    GetDayListUseCase::FirstScreen first = co_await GetDayListUseCase(day, m_deps).getFirstScreen();
    if (!first.whole) {
        // The key is a bare address. The detached read holds the list itself, so the address
        // cannot pass to another list while that read runs.
        m_firstScreens.insert(first.info.get());
        completeDay(day, first.info);
    }
    co_return std::move(first.info);
}

void DailyPlanBloc::completeDay(QDateTime day, std::shared_ptr<const ListInfo> shown)
{
    // The lambda captures nothing and takes all it needs as parameters: those are kept in the
    // coroutine frame, whereas captures would die with the temporary lambda at the first
    // suspension.
    AppErrorZone::runDetached([](QPointer<DailyPlanBloc> self, QDateTime day, DailyPlanDependencies deps,
                                 std::shared_ptr<const ListInfo> shown) -> QCoro::Task<> {
        std::shared_ptr<const ListInfo> whole = co_await GetDayListUseCase(day, std::move(deps)).get();
        // The bloc may have been destroyed or closed during the read, in which case the result is
        // dropped.
        if (self && !self->isClosed())
            self->add(DailyPlanDayCompletedEvent { std::move(day), std::move(shown), std::move(whole) });
    }(QPointer<DailyPlanBloc>(this), std::move(day), m_deps, std::move(shown)));
}

void DailyPlanBloc::onDayCompleted(const DailyPlanDayCompletedEvent &event)
{
    // Done before the check below, so that a list already replaced leaves the set as well.
    m_firstScreens.remove(event.shown.get());
    // Compares pointers, not contents: if the day was read again or dropped meanwhile, the state
    // holds another list or none, and this older result must not replace it.
    if (state().dayData(event.day) != event.shown)
        return;
    DailyPlanState next = state();
    next.dayDataMap.insert(event.day, event.whole);
    publish(std::move(next));
}

int DailyPlanBloc::firstDayOfWeek() const
{
    const AppBloc *app = m_deps.currentAppBloc();
    // Without an app bloc the week starts at day 0.
    return app ? app->state().firstDayOfWeek : 0;
}
