/*
 * Stores the flag before signalling, so listeners already read the new value; repeats are silent.
 */
#include "core/presentation/navigation/root_navigator_observer.h"

void RootNavigatorObserver::setHasModalDialog(bool hasModalDialog)
{
    if (m_hasModalDialog == hasModalDialog)
        return;
    m_hasModalDialog = hasModalDialog;
    Q_EMIT modalDialogStateChanged(hasModalDialog);
}
