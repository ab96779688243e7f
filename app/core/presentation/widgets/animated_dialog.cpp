/*
 * Sets up an overlay route as a modal dialog, gives it the view before pushing it on the navigator
 * found from the context, and hands back the task of that push.
 */
#include "core/presentation/widgets/animated_dialog.h"

#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"

QCoro::Task<QVariant> showAnimatedDialog(QWidget *context, QWidget *view, bool barrierDismissible)
{
    // OutExpo starts fast and settles slowly on the way in; InCirc starts slowly and speeds up on
    // the way out.
    auto *route = new OverlayRoute({ .barrierColor = QColor::fromRgba(0x80000000),
                                     .barrierDismissible = barrierDismissible,
                                     .closeOnEscape = true,
                                     .contentInset = 24,
                                     .transition = RouteTransition::slideByOwnHeight,
                                     .enterMs = 200,
                                     .exitMs = 200,
                                     .enterCurve = QEasingCurve::OutExpo,
                                     .exitCurve = QEasingCurve::InCirc });
    route->setContent(view);
    return RootNavigator::of(context)->push(route);
}
