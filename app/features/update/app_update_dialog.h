#pragma once

#include "core/domain/app_auto_update/app_update_data.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

class AppAutoUpdateBloc;
class RoundedButton;

// The offer of a newer version: the product's title, the version, the feed's description, and the
// buttons to install it or to ignore it. The cross and "ignore" store the version as ignored; a
// click outside or Escape only closes (the version is offered again at the next start). While the
// installer is fetched a loading indicator replaces the install button; the dialog closes itself
// after an install that did not fail.
class AppUpdateDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int width = 750;
    static constexpr int height = 600;

    AppUpdateDialog(AppUpdateData data, AppAutoUpdateBloc *bloc, QWidget *parent = nullptr);

    RoundedButton *installButton() const { return m_install; }
    RoundedButton *ignoreButton() const { return m_ignore; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void ignore();
    void close();

    QPointer<AppAutoUpdateBloc> m_bloc;
    RoundedButton *m_install;
    RoundedButton *m_ignore;
    bool m_wasDownloading = false;
};

// Shows the dialog over the current screen; completes when it closes.
QCoro::Task<> showAppUpdateDialog(QWidget *context, AppUpdateData data, AppAutoUpdateBloc *bloc);
