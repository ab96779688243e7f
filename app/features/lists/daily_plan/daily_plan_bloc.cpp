#include "features/lists/daily_plan/daily_plan_bloc.h"

#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/date_time_ext.h"
#include "core/presentation/sound/sound_effect.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "features/lists/common/completion_sound_usecase.h"
#include "features/lists/common/list_object_actions.h"
#include "features/lists/daily_plan/get_day_list_use_case.h"
#include "features/lists/daily_plan/get_indicators_use_case.h"

DailyPlanBloc::DailyPlanBloc(DailyPlanDependencies dependencies, std::shared_ptr<ListObjectActions> actions,
                             QObject *parent)
    : VisibilityAwareBloc(DailyPlanState::initial(), QString::fromLatin1(routePath), std::nullopt, parent)
    , m_deps(std::move(dependencies))
    , m_actions(std::move(actions))
{
    // A burst of changes leads to one re-read after the one running: a refresh still waiting in the
    // queue covers every change broadcast before it starts.
    DataChangeNotifier::addChangeListener(this, [this](QVObjectType, ::EventType) {
        if (m_refreshQueued)
            return;
        m_refreshQueued = true;
        add(DailyPlanRequestDataEvent { state().selectedDate, true });
    });
}

DailyPlanBloc::~DailyPlanBloc()
{
    // `dispose` closes through the base class, which knows nothing of this listener.
    DataChangeNotifier::removeChangeListener(this);
    close();
}

void DailyPlanBloc::close()
{
    if (isClosed())
        return;
    DataChangeNotifier::removeChangeListener(this);
    VisibilityAwareBloc::close();
}

QCoro::Task<> DailyPlanBloc::onEvent(DailyPlanEvent event)
{
    if (auto *request = std::get_if<DailyPlanRequestDataEvent>(&event)) {
        co_await onRequestData(std::move(*request));
    } else if (auto *indicators = std::get_if<DailyPlanRequestIndicatorsEvent>(&event)) {
        co_await onFocusedDateChanged(indicators->fromDate);
    } else if (auto *focused = std::get_if<DailyPlanFocusedDateChangedEvent>(&event)) {
        co_await onFocusedDateChanged(focused->focusedDate);
    } else if (!m_actions) {
        // Without actions (a screen shown on its own) the rows only show.
        co_return;
    } else if (auto *remove = std::get_if<DailyPlanDeleteEvent>(&event)) {
        co_await m_actions->deleteObject(remove->item);
        co_await SoundEffect::play(QStringLiteral("assets/sounds/delete.wav"));
    } else if (auto *completion = std::get_if<DailyPlanToggleCompletionEvent>(&event)) {
        // The sound follows the row's state before the toggle.
        const CompletionSoundUsecase sound(*completion->item);
        co_await m_actions->toggleCompletion(completion->item, completion->completionDate);
        co_await sound.exec();
    } else if (auto *skip = std::get_if<DailyPlanToggleRepetitionSkippedEvent>(&event)) {
        co_await m_actions->toggleRepetitionSkipped(skip->taskUuid, skip->isSkipped, skip->eventDate);
    } else if (auto *favorite = std::get_if<DailyPlanToggleFavoriteEvent>(&event)) {
        co_await m_actions->toggleFavorite(favorite->item);
    } else if (auto *date = std::get_if<DailyPlanChangeObjectDateEvent>(&event)) {
        co_await m_actions->changeEndDate(date->item, date->newDate);
    } else if (auto *status = std::get_if<DailyPlanChangeStatusEvent>(&event)) {
        co_await m_actions->changeStatus(status->item, status->status);
    }
}

QCoro::Task<> DailyPlanBloc::onRequestData(DailyPlanRequestDataEvent event)
{
    if (event.requestIndicators)
        m_refreshQueued = false;
    if (deferEventIfNotVisible(event))
        co_return;
    const QDateTime day = DateTimeExt::startOfDay(event.date);
    DailyPlanState next = state();
    if (event.requestIndicators)
        next.indicatorSet = co_await indicatorSetOf(event.date);

    if (event.requestIndicators) {
        std::shared_ptr<const ListInfo> data = co_await readDay(day);
        next.dayDataMap = { { day, std::move(data) } };
    } else if (!state().dayDataMap.contains(day)) {
        std::shared_ptr<const ListInfo> data = co_await readDay(day);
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
    DailyPlanState next = state();
    next.focusedDate = date;
    next.indicatorSet = std::move(indicators);
    publish(std::move(next));
}

QCoro::Task<DailyPlanState::IndicatorSet> DailyPlanBloc::indicatorSetOf(QDateTime date)
{
    ++m_indicatorReads;
    const QDateTime firstOfMonth = DateTimeExt::startOfDay(DateTimeExt::setDay(date, 1));
    co_return std::make_shared<const QSet<QDateTime>>(
        co_await GetIndicatorsUseCase(firstOfMonth, m_deps.markers, IndicatorsPeriod::month).get());
}

QCoro::Task<std::shared_ptr<const ListInfo>> DailyPlanBloc::readDay(QDateTime day)
{
    ++m_dayReads;
    co_return co_await GetDayListUseCase(day, m_deps).get();
}

void DailyPlanBloc::publish(DailyPlanState next)
{
    if (next == state())
        return;
    emit(std::move(next));
}
