#pragma once

#include <QtCore/QVariant>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

struct ModalSheetOptions
{
    std::optional<int> desktopDialogHeight;
    int desktopDialogWidth = 870;
    bool dismissByClickOutside = false;
    bool showOnTopOfPreviousDialog = false;
};

// The large desktop dialog in which editors, the task view and other full dialogs open: a box of
// the width (and the height, or the content's height with 60 pixels kept free above and below)
// centred over a dimmed window, sliding up from the bottom edge, its corners rounded to 24. It
// replaces an open dialog unless told to stack on it; Esc closes it; a click outside the box closes
// it only when `dismissByClickOutside`. The builder makes the content with the sheet as its
// context; the content closes the sheet with `OverlayRoute::of(widget)->close(result)`, and the
// returned task completes with that result.
QCoro::Task<QVariant>
showPlatformModalBottomSheet(QWidget *context, const std::function<QWidget *(QWidget *sheetContext)> &builder,
                             ModalSheetOptions options = {});
