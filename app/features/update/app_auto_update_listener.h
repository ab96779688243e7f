#pragma once

#include "features/update/app_auto_update_state.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>

class AppAutoUpdateBloc;
class QWidget;

// Reacts to the update state around the desktop frame: a new version opens the offer, a failed
// install shows the network error, the next one opens the download page. It shows nothing itself.
class AppAutoUpdateListener : public QObject
{
    Q_OBJECT

public:
    // `context`: where dialogs open; `openDownloadPage`: the page for the application language.
    AppAutoUpdateListener(AppAutoUpdateBloc *bloc, QWidget *context, std::function<void()> openDownloadPage,
                          QObject *parent = nullptr);

private:
    void react(const AppAutoUpdateState &state);

    QPointer<AppAutoUpdateBloc> m_bloc;
    QPointer<QWidget> m_context;
    std::function<void()> m_openDownloadPage;
    AppAutoUpdateState m_previous;
};
