#pragma once

#include <QtCore/QObject>
#include <qcoro/qcorotask.h>

// What pull-to-refresh needs of the application. The shell carries it in the widget environment
// (WidgetEnvironment); without one nobody is signed in and lists cannot be pulled.
//
// `refresh` does what a pull asks for: when synchronisation is switched on it requests a
// synchronisation (without a server-time request, recording its errors) and completes once the
// application state reports that no synchronisation runs any more; when it is switched off it
// opens the synchronisation settings ("/sync_settings") and completes at once.
class PullToRefreshSource : public QObject
{
    Q_OBJECT

public:
    explicit PullToRefreshSource(QObject *parent = nullptr);
    ~PullToRefreshSource() override;

    // A user is signed in (the application state holds an e-mail).
    virtual bool isSignedIn() const = 0;
    virtual QCoro::Task<> refresh() = 0;

Q_SIGNALS:
    void signedInChanged();
};
