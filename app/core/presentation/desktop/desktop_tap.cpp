/*
 * Sets up a TapArea for a widget with opaque hit testing, a pointing-hand cursor and the given
 * action.
 */
#include "core/presentation/desktop/desktop_tap.h"

#include "core/presentation/widgets/tap_area.h"

TapArea *makeTapArea(QWidget *child, std::function<void()> onTap)
{
    auto *area = new TapArea(child);
    area->setHitTestBehavior(HitTestBehavior::opaque);
    area->setMouseCursor(Qt::PointingHandCursor);
    area->setOnTap(std::move(onTap));
    return area;
}
