/*
 * Shows the activity log by joining an ActivitiesBloc to a ListPage. The page's load-more and
 * reload callbacks become events for the bloc, and the bloc's states come back as the page's
 * content. Both are made in buildContent(), which also sends the first request.
 */
#include "features/activities/activities_screen.h"

#include "core/presentation/app_bloc/app_bloc.h"
#include "features/activities/activities_body.h"
#include "features/lists/common/list_page.h"

#include <QtCore/QPointer>
#include <QtWidgets/QVBoxLayout>

ActivitiesScreen::ActivitiesScreen(ActivitiesDependencies services, QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , m_services(std::move(services))
{ }

ActivitiesScreen::~ActivitiesScreen()
{
    // Still null when buildContent() has never run.
    if (m_bloc)
        m_bloc->dispose();
}

QWidget *ActivitiesScreen::buildContent()
{
    m_bloc = new ActivitiesBloc(m_services);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 0);
    ListPage::Options options;
    options.appBloc = m_services.appBloc ? m_services.appBloc() : nullptr;
    options.sectionHeaderBuilder = ActivitiesBody::dateHeader;
    const auto timeTitle = m_services.timeTitle;
    options.itemBuilder = [timeTitle](const ListItemRef &item, int) {
        return ActivitiesBody::row(item, timeTitle);
    };
    options.placeholderBuilder = ActivitiesBody::placeholder;
    // The page keeps the callbacks below, so they watch the bloc through a QPointer and do nothing
    // once it is gone.
    const QPointer<ActivitiesBloc> bloc(m_bloc);
    options.onLoadMore = [bloc] {
        if (bloc)
            bloc->add(ActivitiesLoadMoreDataEvent {});
    };
    options.onReload = [bloc] {
        if (bloc)
            bloc->add(ActivitiesRequestDataEvent {});
    };
    m_page = new ListPage(std::move(options));
    column->addWidget(m_page);
    // Listening starts before the first request is added, so its states reach the page.
    m_bloc->listen(m_page, [page = m_page](const ActivitiesState &state) {
        page->setContent(state.isLoading, state.sections, state.items);
    });
    m_page->setContent(true, {}, {});
    m_bloc->add(ActivitiesRequestDataEvent {});
    return body;
}
