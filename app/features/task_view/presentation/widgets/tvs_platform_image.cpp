/*
 * Assembles a thumbnail from nested widgets: the picture sits in a tap area, which sits in a
 * context menu region that fills the tile. The constructor prepares the remove and badge callbacks
 * first, because the picture takes them when it is created. Taps from the tap area and from
 * callers both pass through tap(), where the transfer guard is applied.
 */
#include "features/task_view/presentation/widgets/tvs_platform_image.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/platform_image.h"
#include "core/presentation/widgets/qv_context_menu_region.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/task_view/presentation/widgets/resource_helpers_mixin.h"
#include "features/task_view/presentation/widgets/transfer_badge.h"

#include <QtCore/QPointer>
#include <QtWidgets/QVBoxLayout>

TVSPlatformImage::TVSPlatformImage(TaskViewBloc *bloc,
                                   std::shared_ptr<const TaskViewScreenDependencies> services,
                                   ResourceFileContainer container, std::function<void()> onTap,
                                   bool ignoreTapsWhileTransferring, QWidget *parent)
    : QWidget(parent)
    , m_container(std::move(container))
    , m_onTap(std::move(onTap))
    , m_guarded(ignoreTapsWhileTransferring)
    , m_transfers(services->transfers)
{
    const ResourceHelpersMixin helpers(bloc, services);
    std::function<void()> onRemove;
    // With no resource there is nothing to detach, so the remove callback stays empty. The
    // resource is copied into the lambda.
    if (m_container.resource)
        onRemove = [this, helpers, resource = *m_container.resource] {
            helpers.detachResource(this, resource);
        };
    // The badge callbacks hold copies of the container and the services rather than this, so they
    // don't depend on the tile's lifetime.
    const ResourceFileContainer shown = m_container;
    auto badge = [services, shown](QWidget *) -> QWidget * {
        return TransferBadge::make(shown, badgeSize, services->transfers, [services, shown] {
            if (services->downloadFile)
                services->downloadFile(TransferBadge::storedNameOf(shown), {});
        });
    };
    PlatformFileData file = m_container.fileData;
    // Gives the picture the same name that the transfers are matched by: with no original name and
    // a file name of "a.jpg", the original name becomes "a.jpg". Only this copy is changed;
    // m_container keeps what it was given.
    if (!file.originalFileName)
        file.originalFileName = TransferBadge::storedNameOf(m_container);
    m_image = new PlatformImage(file, {}, std::move(onRemove), badge);
    m_image->setFit(BoxFit::cover);
    m_image->setCornerRadius(0);
    ThemeHolder::follow(m_image, [image = m_image] {
        // Dark mode gets a fixed background and light mode none; the follower picks again when the
        // theme changes.
        image->setBackgroundColor(ui::isDarkMode(image) ? std::optional(QColor::fromRgba(0xFF2C2D2F))
                                                        : std::nullopt);
    });
    m_tapArea = new TapArea(m_image);
    m_tapArea->setObjectName(QStringLiteral("thumbnailTap"));
    m_tapArea->setAccessibleName(
        m_container.fileData.displayFileName.value_or(m_container.fileData.fileName));
    m_tapArea->setHitTestBehavior(HitTestBehavior::opaque);
    m_tapArea->setOnTap([self = QPointer(this)] {
        if (self)
            self->tap();
    });
    auto *region = new QVContextMenuRegion(m_tapArea, helpers.contextMenu(this, m_container));
    region->setHitTestBehavior(HitTestBehavior::opaque);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(region);
    // The picture follows the end of a download; the badge follows every step by itself.
    m_image->followTransfers(services->transfers);
}

// Drops the tap if the tile is guarded and its file is being downloaded. Uploads don't block it,
// as isTransferring() looks at downloads only.
void TVSPlatformImage::tap()
{
    if (m_guarded && TransferBadge::isTransferring(m_container, m_transfers))
        return;
    if (m_onTap)
        m_onTap();
}
