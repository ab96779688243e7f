/*
 * Builds a picture tile in two stages: the constructor only fixes its size, and the picture and
 * badge follow either at once or, for a lazy tile, after its first paint. Once completed, the tile
 * listens to the transfers and refreshes its badge on each change. The border is painted by the
 * tile itself, around the picture.
 */
#include "features/file_selection/image_selection_list_item.h"

#include "core/presentation/widgets/cloud_transfer_source.h"
#include "core/presentation/widgets/platform_image.h"
#include "features/lists/common/file_list_item.h"

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

namespace {

// The stored name the transfers are matched by.
QString transferName(const ResourceFileContainer &file)
{
    return file.fileData.originalFileName.value_or(file.fileData.fileName);
}

} // namespace

ImageSelectionListItem::ImageSelectionListItem(const ResourceFileContainer &file, bool selected,
                                               std::function<void()> onTap, CloudTransferSource *transfers,
                                               QWidget *parent, bool lazy)
    : FileSelectionListItem(file.fileData.fileName, selected, std::move(onTap), parent)
    , m_file(file)
    , m_transfers(transfers)
{
    setFixedSize(tileSize, tileSize);
    if (!lazy)
        complete();
}

void ImageSelectionListItem::complete()
{
    // The timer set by the first paint and a direct call can both arrive here; a second pass would
    // add another picture and badge.
    if (m_image)
        return;
    const ResourceFileContainer &file = m_file;
    m_image = new PlatformImage(file.fileData, [this] { tap(); });
    m_image->setFit(BoxFit::cover);
    m_image->setCornerRadius(10);
    auto *layout = new QVBoxLayout(this);
    // Inside the border, so that choosing a tile does not move its picture.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_image);
    m_image->show();
    if (const std::optional<CloudIndicator::State> state = badgeFor(file, m_transfers)) {
        // Over the picture's top-right corner.
        m_badge = new CloudIndicator(badgeSize, *state, {}, this);
        // With a 165 tile and a 22 badge the left edge is at 133, which leaves 10 pixels free on
        // the right, as above.
        m_badge->move(tileSize - badgeSize - 10, 10);
        m_badge->raise();
        m_badge->show();
    }
    if (m_transfers) {
        // The lambda keeps its own copy of the file, as `file` here is only a reference to the
        // member.
        connect(m_transfers, &CloudTransferSource::changed, this, [this, file] {
            if (const auto state = badgeFor(file, m_transfers); state && m_badge)
                m_badge->setState(*state);
        });
    }
    // The picture shows the placeholder while its file is downloaded.
    m_image->followTransfers(m_transfers);
}

std::optional<CloudIndicator::State> ImageSelectionListItem::badgeFor(const ResourceFileContainer &file,
                                                                      const CloudTransferSource *transfers)
{
    const bool synced = file.resource && file.resource->isSynced;
    if (file.isLocal && synced)
        return std::nullopt;
    // Reached by a file that is only in the cloud, passed as true, and by a local one whose record
    // is not synchronised, passed as false.
    return FileListItem::transferState(!file.isLocal, transferName(file), transfers);
}

void ImageSelectionListItem::paintEvent(QPaintEvent *)
{
    // The flag keeps repeated paints before the timer fires from queueing more than one
    // completion.
    if (!m_image && !m_completionPending) {
        // Not while painting: the picture is a child widget.
        m_completionPending = true;
        QTimer::singleShot(0, this, [this] { complete(); });
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(borderColor(), 2));
    // The pen is 2 wide and centred on its path, so insetting by 1 keeps the stroke within the
    // outer 2 pixels that the layout margins leave free.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
}
