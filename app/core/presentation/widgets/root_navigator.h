#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <qcoro/qcorotask.h>

class OverlayRoute;
class QWidget;

// The stack of layers (dialogs, sheets, menus, popups) over one window's pages. Each window gets
// its navigator when first asked for it.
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

    QWidget *m_host;
    QList<QPointer<OverlayRoute>> m_routes;
};
