/*
 * Opens the picker popup as an aligned dialog and turns its close callback into the result of an
 * awaited task. The same function serves two callers: features that receive it as a function
 * object and await the chosen row, and the list rows' selection action, which starts it detached
 * and drops the result because the popup's bloc writes the edit itself.
 */
#include "features/popup/object_selection/object_selection_dialog.h"

#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/navigation/feature_context.h"
#include "core/presentation/widgets/aligned_dialog.h"
#include "core/presentation/widgets/overlay_route.h"
#include "features/popup/object_selection/object_selection_popup.h"

#include <QtCore/QPointer>

namespace {

// Other object types have no picker here; the caller then opens nothing.
std::optional<SelectionType> selectionTypeOf(QVObjectType type)
{
    switch (type) {
    case QVObjectType::context:
        return SelectionType::context;
    case QVObjectType::folder:
        return SelectionType::folder;
    case QVObjectType::project:
        return SelectionType::project;
    default:
        return std::nullopt;
    }
}

} // namespace

QCoro::Task<std::optional<SelectionListItem>> showObjectSelectionDialog(QWidget *anchor, SelectionType type,
                                                                        ObjectSelectionOptions options,
                                                                        ObjectSelectionDependencies services)
{
    // Shared between this coroutine and the popup's callback, so the pick has a place to live
    // whichever of them ends last. It stays empty when the dialog closes without a pick.
    auto result = std::make_shared<std::optional<SelectionListItem>>();
    auto builder = [result, type, options = std::move(options),
                    services = std::move(services)](OverlayRoute *route) -> QWidget * {
        QPointer<OverlayRoute> guard(route);
        return new ObjectSelectionPopup(services, type, options,
                                        [result, guard](std::optional<SelectionListItem> pick) {
                                            *result = std::move(pick);
                                            // The route may be gone or already on its way out when
                                            // the pick arrives; the pick is stored either way, but
                                            // the route is closed only once.
                                            if (guard && !guard->isClosing())
                                                guard->close();
                                        });
    };
    co_await showAlignedDialog(std::move(builder), anchor);
    co_return *result;
}

ObjectSelectionDialog makeObjectSelectionDialog(ObjectSelectionDependencies services)
{
    // Services are copied for each call, so the function can open any number of pickers.
    return [services](QWidget *anchor, SelectionType type, ObjectSelectionOptions options) {
        return showObjectSelectionDialog(anchor, type, std::move(options), services);
    };
}

void installObjectPicker(FeatureContext &features, const ObjectSelectionDependencies &dependencies)
{
    features.rowActions().selection = [current = dependencies](QWidget *context,
                                                               const ObjectSelectionRequest &request) {
        const std::optional<SelectionType> type = selectionTypeOf(request.selectionType);
        if (!type || !context)
            return;
        ObjectSelectionOptions options;
        options.objectType = request.objectType;
        options.objectUuid = request.uuid;
        if (request.preselectedUuid)
            options.selectedObjectUuids = { *request.preselectedUuid };
        // The lambda captures nothing and takes all it needs as parameters: a coroutine keeps its
        // parameters in its frame, while captures would die with this temporary lambda at the
        // first suspension.
        AppErrorZone::runDetached([](QPointer<QWidget> anchor, SelectionType kind,
                                     ObjectSelectionOptions opts,
                                     ObjectSelectionDependencies with) -> QCoro::Task<> {
            // The anchor is held weakly, since its row may be deleted before this runs.
            if (anchor)
                co_await showObjectSelectionDialog(anchor, kind, std::move(opts), std::move(with));
        }(context, *type, std::move(options), current));
    };
}
