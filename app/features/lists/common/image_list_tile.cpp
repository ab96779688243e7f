#include "features/lists/common/image_list_tile.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/cloud_transfer_source.h"
#include "core/presentation/widgets/platform_image.h"
#include "core/presentation/widgets/qv_context_menu_region.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/lists/common/file_list_item.h"

#include <QtCore/QPointer>

ImageListTile::ImageListTile(Data data, std::function<QList<PopupMenuItemData>()> menuEntries,
                             std::function<void()> onDelete, std::function<void()> onTap,
                             CloudTransferSource *transfers, QWidget *parent)
    : QWidget(parent)
    , m_data(std::move(data))
{
    std::function<QWidget *(QWidget *)> extra;
    if (!m_data.isLocal || !m_data.isSynced) {
        const bool missing = !m_data.isLocal;
        const QString name = m_data.file.originalFileName.value_or(m_data.file.fileName);
        extra = [missing, name,
                 source = QPointer<const CloudTransferSource>(transfers)](QWidget *) -> QWidget * {
            return new CloudIndicator(indicatorSize, FileListItem::transferState(missing, name, source));
        };
    }
    m_image = new PlatformImage(m_data.file, {}, std::move(onDelete), std::move(extra));
    m_image->setFit(BoxFit::cover);
    auto *tap = new TapArea(m_image);
    tap->setHitTestBehavior(HitTestBehavior::opaque);
    tap->setOnTap(std::move(onTap));
    auto *region = new QVContextMenuRegion(tap, {}, {}, this);
    region->setEntriesBuilder(std::move(menuEntries));
    region->setHitTestBehavior(HitTestBehavior::opaque);
    m_region = region;
    m_image->followTransfers(transfers);
    applyTheme();
    connect(&ThemeHolder::instance(), &ThemeHolder::themeChanged, this, [this] { applyTheme(); });
}

bool ImageListTile::showItem(const ListItemRef &item, int)
{
    // The same read row: what the tile shows and what its actions act on are unchanged.
    return m_item && item.get() == m_item.get();
}

QSize ImageListTile::sizeHint() const
{
    return m_region->sizeHint();
}

QSize ImageListTile::minimumSizeHint() const
{
    return m_region->minimumSizeHint();
}

void ImageListTile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_region->setGeometry(rect());
}

void ImageListTile::applyTheme()
{
    m_image->setBackgroundColor(ThemeHolder::isDark() ? std::optional<QColor>(QColor::fromRgba(0xFF2C2D2F))
                                                      : std::nullopt);
}
