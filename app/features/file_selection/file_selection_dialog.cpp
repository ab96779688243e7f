/*
 * Runs the picker popup in an animated dialog and turns its close callback into the coroutine's
 * result. The callback stores the picks and closes the overlay route, which ends the wait, and the
 * stored value is returned. If the dialog closes without the callback, the value stays empty.
 */
#include "features/file_selection/file_selection_dialog.h"

#include "core/presentation/widgets/animated_dialog.h"
#include "core/presentation/widgets/overlay_route.h"
#include "features/file_selection/file_selection_popup.h"

#include <QtCore/QPointer>

QCoro::Task<std::optional<FileSelection>>
showFileSelectionDialog(QWidget *context, std::optional<qint64> taskId, FileSelectionListType listType,
                        FileSelectionSource source, std::optional<QList<ResourceFileContainer>> initialFiles)
{
    auto result = std::make_shared<std::optional<FileSelection>>();
    // The callback is created before the popup exists, so it reaches the widget through this
    // shared holder, which is filled in below.
    auto view = std::make_shared<QPointer<QWidget>>();
    auto *popup = new FileSelectionPopup(listType, taskId, std::move(source), std::move(initialFiles),
                                         [result, view](std::optional<FileSelection> picks) {
                                             *result = std::move(picks);
                                             // The bar's buttons close the dialog the popup sits in.
                                             if (*view)
                                                 if (OverlayRoute *route = OverlayRoute::of(*view);
                                                     route && !route->isClosing())
                                                     route->close();
                                         });
    *view = popup;
    co_await showAnimatedDialog(context, popup, true);
    co_return *result;
}
