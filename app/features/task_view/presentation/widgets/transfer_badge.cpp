/*
 * Derives a badge's state from an attachment's flags and the current transfers, and recomputes it
 * at each change the source reports. Uploads and downloads are both matched by the name from
 * storedNameOf(), so a change to that name affects the badge, its progress and isTransferring()
 * alike.
 */
#include "features/task_view/presentation/widgets/transfer_badge.h"

namespace TransferBadge {

QString storedNameOf(const ResourceFileContainer &container)
{
    return container.fileData.originalFileName.value_or(container.fileData.fileName);
}

std::optional<CloudIndicator::State> stateOf(const ResourceFileContainer &container,
                                             const CloudTransferSource *source)
{
    // An attachment without a resource counts as not synchronised, so a local one still gets a
    // badge.
    const bool synced = container.resource && container.resource->isSynced;
    if (container.isLocal && synced)
        return std::nullopt;
    const QString storedName = storedNameOf(container);
    CloudIndicator::State state;
    if (container.isLocal) {
        // Waiting to go up until this very file is the one being uploaded.
        const std::optional<std::pair<QString, double>> upload =
            source ? source->uploadProgress() : std::nullopt;
        if (upload && upload->first == storedName) {
            state.progress = upload->second;
            state.showProgress = true;
        } else {
            state.upload = true;
        }
        return state;
    }
    const double progress = source ? source->downloadProgress(storedName).value_or(0) : 0;
    // Progress 0, or none reported, leaves the default state; 0.4 switches to the progress
    // display.
    if (progress > 0) {
        state.progress = progress;
        state.showProgress = true;
    }
    return state;
}

CloudIndicator *make(const ResourceFileContainer &container, int size, QPointer<CloudTransferSource> source,
                     std::function<void()> onTap)
{
    const std::optional<CloudIndicator::State> state = stateOf(container, source);
    if (!state)
        return nullptr;
    // The tap handler is needed before the badge exists, so it looks through a shared holder that
    // is filled just after construction. The QPointer in it doesn't own the badge.
    auto self = std::make_shared<QPointer<CloudIndicator>>();
    std::function<void()> tap;
    if (onTap)
        tap = [self, onTap] {
            if (*self && (*self)->overlay() == CloudIndicator::Overlay::downArrow)
                onTap();
        };
    auto *badge = new CloudIndicator(size, *state, std::move(tap));
    *self = badge;
    // Each transfer step redraws the badge; nothing is built again.
    if (source)
        QObject::connect(source, &CloudTransferSource::changed, badge, [badge, container, source] {
            badge->setState(stateOf(container, source).value_or(badge->state()));
        });
    return badge;
}

// True from the start of a download, since a reported progress of 0 counts too, although stateOf()
// shows no percentage yet.
bool isTransferring(const ResourceFileContainer &container, const CloudTransferSource *source)
{
    return source && source->downloadProgress(storedNameOf(container)).has_value();
}

} // namespace TransferBadge
