#pragma once

#include <QtCore/QEasingCurve>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

class QVariantAnimation;

// How a route's content enters and leaves.
enum class RouteTransition {
    none,
    slideByOwnHeight, // from one full content height below its place
    slideFromBottomEdge // up from the bottom edge of the window
};

struct OverlayRouteOptions
{
    QColor barrierColor = Qt::transparent;
    bool barrierDismissible = false; // a click on the barrier closes the route
    bool closeOnEscape = false;
    int contentInset = 0; // the content keeps this distance from the window edges
    RouteTransition transition = RouteTransition::none;
    int enterMs = 0;
    int exitMs = 0;
    QEasingCurve enterCurve = QEasingCurve::Linear;
    QEasingCurve exitCurve = QEasingCurve::Linear;
};

// One layer of the root navigator over the whole window: a barrier that takes every click and
// every key, with a content view (a dialog, a sheet, a menu, a popup) placed on it. Tab and
// Shift+Tab move only among the route's own controls. Closing completes the route's future with a
// result at once; the content then leaves with its exit transition.
class OverlayRoute : public QWidget
{
    Q_OBJECT

public:
    explicit OverlayRoute(const OverlayRouteOptions &options, QWidget *parent = nullptr);
    ~OverlayRoute() override;

    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }
    const OverlayRouteOptions &options() const { return m_options; }

    void close(const QVariant &result = {});
    bool isClosing() const { return m_closing; }

    // The route that holds `widget`, or none.
    static OverlayRoute *of(const QWidget *widget);

    // Called by the navigator once the route is shown.
    void enter();

Q_SIGNALS:
    void closed(const QVariant &result);

protected:
    // Where the content rests inside the route; centred at its preferred size by default.
    virtual QRect contentGeometry() const;
    void placeContent();

    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void animateTo(qreal target, int durationMs, const QEasingCurve &curve);

    OverlayRouteOptions m_options;
    QWidget *m_content = nullptr;
    QVariantAnimation *m_animation;
    qreal m_progress = 1.0;
    bool m_closing = false;
    bool m_closedEmitted = false;
};
