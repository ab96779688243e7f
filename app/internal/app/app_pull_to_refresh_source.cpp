/*
 * Connects the lists' pull gesture to the app-wide state holder. attach() takes over the current
 * sign-in state and follows later ones, announcing only real changes; refresh() asks whether
 * synchronisation is on before it passes the pull on.
 */
#include "internal/app/app_pull_to_refresh_source.h"

#include "core/presentation/app_bloc/app_bloc.h"

AppPullToRefreshSource::AppPullToRefreshSource(Dependencies services, QObject *parent)
    : PullToRefreshSource(parent)
    , m_services(std::move(services))
{ }

void AppPullToRefreshSource::attach(AppBloc *appBloc)
{
    m_appBloc = appBloc;
    if (!appBloc)
        return;
    const auto follow = [this](const AppState &state) {
        if (state.email.has_value() == m_signedIn)
            return;
        m_signedIn = state.email.has_value();
        Q_EMIT signedInChanged();
    };
    appBloc->listen(this, follow);
    // Takes over a sign-in that happened before attaching.
    follow(appBloc->state());
}

bool AppPullToRefreshSource::isSignedIn() const
{
    return m_signedIn;
}

QCoro::Task<> AppPullToRefreshSource::refresh()
{
    QPointer<AppPullToRefreshSource> self(this);
    if (!m_appBloc)
        co_return;
    // Without this service synchronisation counts as switched on.
    const bool enabled = m_services.isSyncEnabled ? co_await m_services.isSyncEnabled() : true;
    if (!self)
        co_return;
    if (!enabled) {
        if (m_services.openSyncSettings)
            m_services.openSyncSettings();
        co_return;
    }
    // Read again, since the state holder may have gone during the wait.
    const QPointer<AppBloc> appBloc = self->m_appBloc;
    if (appBloc)
        co_await appBloc->refresh();
}
