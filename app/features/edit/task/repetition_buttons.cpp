/*
 * Puts a glyph in a plain box, wraps the box in a tap area and stores the caller's action as its
 * tap handler.
 */
#include "features/edit/task/repetition_buttons.h"

#include "core/presentation/widgets/tap_area.h"
#include "features/edit/task/text_focus.h"
#include "features/lists/common/glyph_view.h"
#include "features/shared/edit/edit_style.h"

#include <QtWidgets/QBoxLayout>

namespace repetition_buttons {

// The area is returned without a parent, so the caller has to place it in a layout.
TapArea *glyphButton(char16_t glyph, const QString &accessibleName, std::function<void()> onTap)
{
    // The glyph stays centred however wide the button is laid out.
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editstyle::accentGlyph(QChar(glyph), 24), 0, Qt::AlignCenter);
    auto *area = new TapArea(box);
    area->setHitTestBehavior(HitTestBehavior::opaque);
    area->setAccessibleName(accessibleName);
    // Focus is released before the action runs. An empty `onTap` is allowed: the tap then only
    // releases the focus.
    area->setOnTap([onTap = std::move(onTap)] {
        releaseTextFocus();
        if (onTap)
            onTap();
    });
    return area;
}

} // namespace repetition_buttons
