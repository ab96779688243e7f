/*
 * Loads the activity log through a use case object that is kept between events. A data request
 * replaces that object and so starts over; the other event continues with it. Each new state takes
 * its sections and items whole from get(), so nothing is appended here.
 */
#include "features/activities/activities_bloc.h"

#include "features/activities/get_activity_list_use_case.h"

ActivitiesBloc::ActivitiesBloc(ActivitiesDependencies services, QObject *parent)
    : Bloc(ActivitiesState {}, parent)
    , m_services(std::move(services))
{ }

ActivitiesBloc::~ActivitiesBloc() = default;

QCoro::Task<> ActivitiesBloc::onEvent(ActivitiesEvent event)
{
    if (std::holds_alternative<ActivitiesRequestDataEvent>(event)) {
        // The time is read once per request, so the pages loaded later work with the same "now".
        m_getActivityList = std::make_unique<GetActivityListUseCase>(
            m_services.reads, m_services.dayTitle,
            m_services.now ? m_services.now() : QDateTime::currentDateTime(), m_services.rows);
        const ListInfo info = co_await m_getActivityList->get();
        emit(ActivitiesState { false, info.sections, info.items });
    } else {
        // Before the first request, or with no more data, the event ends without emitting a state.
        if (!m_getActivityList || !m_getActivityList->hasMoreData())
            co_return;
        const ListInfo info = co_await m_getActivityList->get();
        emit(ActivitiesState { state().isLoading, info.sections, info.items });
    }
}
