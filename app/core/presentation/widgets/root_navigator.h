#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <qcoro/qcorotask.h>

class OverlayRoute;
class QWidget;

// The stack of layers (dialogs, sheets, menus, popups) over one window's pages. Each window gets
// its navigator when first asked for it. The keyboard belongs to the top layer: a layer takes the
// focus when it opens, and when it closes the focus goes back to where it was before (or to the
// layer that is top now), so that Escape closes one layer at a time.
class RootNavigator : public QObject
{
    Q_OBJECT

public:
    // The navigator of the window that holds `context`.
    static RootNavigator *of(const QWidget *context);

    // Shows the route on top and completes with its result when it closes.
    QCoro::Task<QVariant> push(OverlayRoute *route);

    // Whether a route is open above the pages.
    bool canPop() const;
    // Closes the top route with a result.
    void pop(const QVariant &result = {});

    OverlayRoute *topRoute() const;
    QList<OverlayRoute *> routes() const;
    QWidget *host() const { return m_host; }

Q_SIGNALS:
    void routesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit RootNavigator(QWidget *host);
    // After `closed` has closed: the focus goes back to `previous`, the widget that had it when
    // `closed` opened, when that is on the layer that is now on top (or on the pages).
    void restoreFocus(OverlayRoute *closed, QWidget *previous, Qt::FocusReason reason);

    QWidget *m_host;
    QList<QPointer<OverlayRoute>> m_routes;
};
