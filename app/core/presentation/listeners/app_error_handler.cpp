/*
 * Watches the app state for the moment a synchronisation stops being active and, if an error is
 * set then, opens a matching dialog. Comparing with the previous state keeps later updates from
 * showing the same error again.
 */
#include "core/presentation/listeners/app_error_handler.h"

#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/widgets/message_dialogs.h"

AppErrorHandler::AppErrorHandler(AppBloc *appBloc, QWidget *context, std::function<void()> afterLogout,
                                 QObject *parent)
    : QObject(parent)
    , m_appBloc(appBloc)
    , m_context(context)
    , m_afterLogout(std::move(afterLogout))
    , m_previous(appBloc->state())
{
    appBloc->listen(this, [this](const AppState &state) {
        const bool runEnded = m_previous.isSyncActive && !state.isSyncActive;
        // Stored before the dialog opens, so a state that arrives meanwhile is compared with this
        // one.
        m_previous = state;
        if (runEnded && state.lastSyncError)
            showError(*state.lastSyncError);
    });
}

void AppErrorHandler::showError(const SyncErrorInfo &error)
{
    // The pointer becomes null once the widget is destroyed; the error is then dropped.
    if (!m_context)
        return;
    if (error.type == SyncErrorType::networkError) {
        AppErrorZone::runDetached(showNetworkErrorDialog(m_context, error.code));
        return;
    }
    // The button may be pressed after this handler is gone, hence the guarded pointer.
    AppErrorZone::runDetached(showInternalServerErrorDialog(m_context, [self = QPointer(this)] {
        if (!self || !self->m_appBloc)
            return;
        self->m_appBloc->add(AppEvent::logout(true));
        if (self->m_afterLogout)
            self->m_afterLogout();
    }));
}
