#pragma once

#include "core/domain/model/resource_file_container.h"
#include "core/presentation/widgets/cloud_indicator.h"
#include "features/file_selection/file_selection_list_item.h"

#include <QtCore/QPointer>

#include <optional>

class CloudTransferSource;
class PlatformImage;

// A tile of the attachment picker's grid: the picture or video frame cropped to fill 165 x 165
// (decoded off the UI thread), the chosen / unchosen border of the list rows, and a transfer badge
// while the file is only in the cloud or waits for its upload. The badge follows the transfers.
class ImageSelectionListItem : public FileSelectionListItem
{
    Q_OBJECT

public:
    static constexpr int tileSize = 165;
    static constexpr int badgeSize = 22;

    // `transfers` (may be null) announces transfer progress; the badge and picture follow it. A
    // `lazy` tile is an empty frame of its size until it is first painted (only tiles in view are)
    // or `complete` is called: a grid of thousands completes only the tiles shown.
    ImageSelectionListItem(const ResourceFileContainer &file, bool selected, std::function<void()> onTap,
                           CloudTransferSource *transfers = nullptr, QWidget *parent = nullptr,
                           bool lazy = false);

    // Builds the picture and the badge; once.
    void complete();
    bool isComplete() const { return m_image != nullptr; }

    // The badge of a file: none when it is here and its record is synchronised; otherwise the
    // download (only in the cloud) or the upload (waiting to go up), with a percentage while
    // that transfer runs in `transfers`.
    static std::optional<CloudIndicator::State> badgeFor(const ResourceFileContainer &file,
                                                         const CloudTransferSource *transfers);

    PlatformImage *image() const { return m_image; }
    // The badge shown, or none.
    CloudIndicator *badge() const { return m_badge; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ResourceFileContainer m_file;
    QPointer<CloudTransferSource> m_transfers;
    PlatformImage *m_image = nullptr;
    bool m_completionPending = false;
    QPointer<CloudIndicator> m_badge;
};
