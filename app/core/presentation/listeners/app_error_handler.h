#pragma once

#include "core/presentation/app_bloc/app_state.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

class AppBloc;
class QWidget;

// Shows how a synchronisation run failed, once, at its end, unless the run ignored its errors:
// the network error dialog (with the status code, when one came), or, after an error of the
// service or a refused token, the sync error dialog whose only way out is the logout.
class AppErrorHandler : public QObject
{
    Q_OBJECT

public:
    // `context` is the widget whose window shows the dialogs; `afterLogout` runs after the sync
    // error dialog's logout button has sent the logout (the active timer forgets the account's
    // timing, the start location is shown).
    AppErrorHandler(AppBloc *appBloc, QWidget *context, std::function<void()> afterLogout,
                    QObject *parent = nullptr);

private:
    void showError(const SyncErrorInfo &error);

    QPointer<AppBloc> m_appBloc;
    QPointer<QWidget> m_context;
    std::function<void()> m_afterLogout;
    AppState m_previous;
};
