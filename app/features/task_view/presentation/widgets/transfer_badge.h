#pragma once

#include "core/domain/model/resource_file_container.h"
#include "core/presentation/widgets/cloud_indicator.h"
#include "core/presentation/widgets/cloud_transfer_source.h"

#include <QtCore/QPointer>

#include <functional>
#include <optional>

// The cloud badge of an attachment on the card: none for a file that is here and synchronised;
// otherwise an up arrow, or the percentage of its upload, for a local file, and a down arrow, or
// the percentage of its download, for a file that is not here. The badge follows every transfer
// step in place.
namespace TransferBadge {

// The name of the file in the attachment store.
QString storedNameOf(const ResourceFileContainer &container);
// What the badge shows now by the transfers of `source` (none: nothing is transferred); none when
// no badge is shown.
std::optional<CloudIndicator::State> stateOf(const ResourceFileContainer &container,
                                             const CloudTransferSource *source);
// The badge of `size` pixels, or none. `onTap` runs on a tap while the badge shows the down arrow.
CloudIndicator *make(const ResourceFileContainer &container, int size, QPointer<CloudTransferSource> source,
                     std::function<void()> onTap = {});
// Whether a download of the file is under way.
bool isTransferring(const ResourceFileContainer &container, const CloudTransferSource *source);

} // namespace TransferBadge
