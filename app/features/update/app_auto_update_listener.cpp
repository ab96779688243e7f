/*
 * Compares each state with the one before and acts only on what has just changed, so a state that
 * merely repeats a flag opens nothing twice. Dialogs run detached and need the context widget to
 * be alive.
 */
#include "features/update/app_auto_update_listener.h"

#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/update/app_auto_update_bloc.h"
#include "features/update/app_update_dialog.h"

AppAutoUpdateListener::AppAutoUpdateListener(AppAutoUpdateBloc *bloc, QWidget *context,
                                             std::function<void()> openDownloadPage, QObject *parent)
    : QObject(parent)
    , m_bloc(bloc)
    , m_context(context)
    , m_openDownloadPage(std::move(openDownloadPage))
    , m_previous(bloc->state())
{
    bloc->listen(this, [this](const AppAutoUpdateState &state) { react(state); });
}

void AppAutoUpdateListener::react(const AppAutoUpdateState &state)
{
    // The new state is stored before anything opens, so a state that arrives during the calls
    // below is compared with this one.
    const AppAutoUpdateState previous = m_previous;
    m_previous = state;
    // Download flags change while the version stays the same, so those states do not open the
    // offer again.
    if (state.newVersionData && state.newVersionData != previous.newVersionData && m_context)
        AppErrorZone::runDetached(showAppUpdateDialog(m_context, *state.newVersionData, m_bloc));
    if (state.hasNetworkError && !previous.hasNetworkError && m_context)
        AppErrorZone::runDetached(showNetworkErrorDialog(m_context));
    if (state.needsManualDownloading && !previous.needsManualDownloading && m_openDownloadPage)
        m_openDownloadPage();
}
