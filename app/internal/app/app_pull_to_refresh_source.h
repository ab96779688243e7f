#pragma once

#include "core/presentation/widgets/lists/pull_to_refresh_source.h"

#include <QtCore/QPointer>

#include <functional>

class AppBloc;

// Pull-to-refresh over the app-wide state holder, which the lists may find before it exists: signed in while
// its state holds an e-mail; a pull synchronises with its errors shown, or opens the synchronisation settings
// while synchronisation is switched off.
class AppPullToRefreshSource : public PullToRefreshSource
{
    Q_OBJECT

public:
    struct Dependencies
    {
        // Whether synchronisation is switched on.
        std::function<QCoro::Task<bool>()> isSyncEnabled;
        // Shows the synchronisation settings.
        std::function<void()> openSyncSettings;
    };

    explicit AppPullToRefreshSource(Dependencies services, QObject *parent = nullptr);

    // Follows `appBloc` from now on. Until then nobody is signed in and a pull does nothing.
    void attach(AppBloc *appBloc);

    bool isSignedIn() const override;
    QCoro::Task<> refresh() override;

private:
    QPointer<AppBloc> m_appBloc;
    Dependencies m_services;
    bool m_signedIn = false;
};
