#include "features/lists/common/image_list_tile.h"

#include "core/domain/util/file_system_helper.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/cloud_indicator.h"
#include "core/presentation/widgets/cloud_transfer_source.h"
#include "core/presentation/widgets/context_menu.h"
#include "core/presentation/widgets/image_decode_cache.h"
#include "core/presentation/widgets/image_thumbnail.h"
#include "core/presentation/widgets/image_view.h"
#include "core/presentation/widgets/platform_image.h"
#include "core/presentation/widgets/ui_icons.h"
#include "core/presentation/widgets/ui_style.h"
#include "core/presentation/widgets/widget_environment.h"
#include "features/lists/common/file_list_item.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <utility>

namespace {

constexpr int removeSide = 20 + 2 * 2 + 2 * 8;
constexpr int cornerSpacing = 2;

// The remove button: a close icon in a circle, drawn by the button itself.
class RemoveButton : public TapArea
{
public:
    explicit RemoveButton(QWidget *parent)
        : TapArea(nullptr, parent)
    {
        setObjectName(QStringLiteral("removeButton"));
        setFixedSize(removeSide, removeSide);
        setHitTestBehavior(HitTestBehavior::opaque);
        setMouseCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        PlatformImage::paintRemoveGlyph(painter, rect(), ui::isDarkMode(this));
    }
};

} // namespace

ImageListTile::ImageListTile(Data data, std::function<QList<PopupMenuItemData>()> menuEntries,
                             std::function<void()> onDelete, std::function<void()> onTap,
                             CloudTransferSource *transfers, QWidget *parent)
    : TapArea(nullptr, parent)
    , m_data(std::move(data))
    , m_menuBuilder(std::move(menuEntries))
    , m_transfers(transfers)
{
    setHitTestBehavior(HitTestBehavior::opaque);
    setMouseCursor(Qt::PointingHandCursor);
    setOnTap(std::move(onTap));
    if (!m_data.isLocal || !m_data.isSynced) {
        const QString name = m_data.file.originalFileName.value_or(m_data.file.fileName);
        m_indicator = new CloudIndicator(
            indicatorSize, FileListItem::transferState(!m_data.isLocal, name, transfers), {}, this);
    }
    if (onDelete) {
        m_remove = new RemoveButton(this);
        m_remove->setOnTap(std::move(onDelete));
    }
    placeCorner();
    if (transfers)
        connect(transfers, &CloudTransferSource::changed, this, &ImageListTile::choose);
    choose();
    ThemeHolder::follow(this, [this] { update(); });
}

ImageListTile::~ImageListTile()
{
    m_stop.request_stop();
}

bool ImageListTile::showItem(const ListItemRef &item, int)
{
    // The same read row: what the tile shows and what its actions act on are unchanged.
    return m_item && item.get() == m_item.get();
}

const QList<PopupMenuItemData> &ImageListTile::menuEntries() const
{
    if (m_menuBuilder)
        m_menuEntries = std::exchange(m_menuBuilder, {})();
    return m_menuEntries;
}

void ImageListTile::choose()
{
    const QString storedName = m_data.file.originalFileName.value_or(QString());
    const QString localPath = m_data.file.path.value_or(QString());
    const bool downloading = m_transfers && m_transfers->downloadProgress(storedName).has_value();

    // Decoded for the tile's size at the time (the size of a window until the grid places it).
    Choice choice { Picture::placeholder, localPath, size() };
    // A picture in the decode cache is known to exist (the cache checks the file): no second look.
    std::optional<QImage> cachedImage;
    if (FileSystemHelper::isVideoSupported(m_data.file.fileName)) {
        choice.picture = Picture::video;
        // A video being downloaded or not on this device has no still picture to show yet.
        if (downloading)
            choice.path.clear();
    } else if (!downloading && !localPath.isEmpty()) {
        cachedImage = ImageDecodeCache::instance().cached(localPath, choice.boxSize, BoxFit::cover);
        if (cachedImage || QFile::exists(localPath))
            choice.picture = Picture::image;
    }
    // Transfers report their progress often; a tile whose picture stays the same keeps it.
    if (m_choice == choice)
        return;
    const bool sameKind = m_choice && m_choice->picture == choice.picture;
    m_choice = choice;
    ++m_request;
    m_isLoading = false;
    if (!sameKind && m_indicator) {
        const QString name = m_data.file.originalFileName.value_or(m_data.file.fileName);
        m_indicator->setState(FileListItem::transferState(!m_data.isLocal, name, m_transfers));
    }

    // A still picture being made for the previous choice is no longer waited for.
    m_stop.request_stop();
    m_stop = std::stop_source();
    m_image = QImage();
    m_picture = Picture::placeholder;
    bool hasPicture = choice.picture == Picture::image;
    if (choice.picture == Picture::video) {
        // The video's still picture (made and decoded off the UI thread) once the tile is shown:
        // the service comes from the widgets above it. One decoded before is taken at once.
        m_picture = Picture::video;
        hasPicture = !choice.path.isEmpty();
        if (hasPicture)
            cachedImage = ImageDecodeCache::instance().cached(ImageThumbnail::thumbnailPath(choice.path),
                                                              choice.boxSize, BoxFit::cover);
    }
    if (cachedImage && !cachedImage->isNull()) {
        m_image = *cachedImage;
        if (choice.picture == Picture::image)
            m_picture = Picture::image;
    } else if (hasPicture && !cachedImage) {
        // Decoded once the current changes are done, off the UI thread; the placeholder shows
        // meanwhile.
        m_isLoading = true;
        scheduleDecode();
    }
    update();
}

void ImageListTile::scheduleDecode()
{
    // A video's service is found through the tile's parents, so its work waits until it is shown.
    if (m_decodeScheduled || !m_isLoading || m_decodeStarted == m_request ||
        (m_picture == Picture::video && !isVisible()))
        return;
    m_decodeScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_decodeScheduled = false;
        if (m_isLoading && m_decodeStarted != m_request && (m_picture != Picture::video || isVisible()))
            AppErrorZone::runDetached(decodePicture());
    });
}

void ImageListTile::showEvent(QShowEvent *event)
{
    TapArea::showEvent(event);
    scheduleDecode();
}

QCoro::Task<> ImageListTile::decodePicture()
{
    QPointer<ImageListTile> self(this);
    const quint64 request = m_request;
    const Choice choice = *m_choice;
    m_decodeStarted = request;
    QImage image;
    if (choice.picture == Picture::video)
        image = co_await ImageThumbnail::stillPicture(choice.path, choice.boxSize, BoxFit::cover,
                                                      WidgetEnvironment::of(this).videoThumbnails,
                                                      m_stop.get_token());
    else
        image = co_await ImageDecodeCache::instance().decode(choice.path, choice.boxSize, BoxFit::cover);
    if (!self || self->m_request != request)
        co_return;
    self->m_isLoading = false;
    if (!image.isNull()) {
        self->m_image = image;
        if (choice.picture == Picture::image)
            self->m_picture = Picture::image;
    }
    self->update();
}

QColor ImageListTile::backgroundColor() const
{
    return ui::isDarkMode(this) ? QColor::fromRgba(0xFF2C2D2F) : ui::themed(this, 0xFF1E2022, 0xFFF5F5F5);
}

void ImageListTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawRoundedRect(rect(), cornerRadius, cornerRadius);
    painter.restore();
    if (!m_image.isNull()) {
        // A picture or a video's still picture, cropped to cover the tile.
        ImageView::paintPicture(painter, m_image, QRectF(rect()), BoxFit::cover, cornerRadius);
    } else {
        // The placeholder icon, clear of the corners.
        const qreal side = height() * 0.4;
        const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
        ui::paintIcon(painter, UiIcons::imageOutlined(), box, ui::themed(this, 0xFF5F6368, 0xFFB1B1B1));
    }
}

void ImageListTile::resizeEvent(QResizeEvent *event)
{
    TapArea::resizeEvent(event);
    placeCorner();
}

void ImageListTile::placeCorner()
{
    // The remove button at the top-right corner, the indicator to its left, tops aligned.
    int right = width();
    if (m_remove) {
        right -= m_remove->width();
        m_remove->move(right, 0);
        right -= cornerSpacing;
    }
    if (m_indicator) {
        const QSize hint = m_indicator->sizeHint()
                               .expandedTo(m_indicator->minimumSize())
                               .boundedTo(m_indicator->maximumSize());
        m_indicator->setGeometry(right - hint.width(), 0, hint.width(), hint.height());
    }
}

bool ImageListTile::event(QEvent *event)
{
    // A right click opens the menu on release, whether or not the tile has a tap action.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            event->accept();
            if (event->type() == QEvent::MouseButtonRelease)
                showMenu(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return TapArea::event(event);
}

void ImageListTile::contextMenuEvent(QContextMenuEvent *event)
{
    // Right clicks open the menu on release (above); only the keyboard's request is taken here.
    if (event->reason() != QContextMenuEvent::Keyboard || menuEntries().isEmpty()) {
        event->ignore();
        return;
    }
    event->accept();
    showMenu(event->globalPos());
}

void ImageListTile::showMenu(QPoint globalPosition)
{
    if (menuEntries().isEmpty())
        return;
    AppErrorZone::runDetached(showContextMenu(this, globalPosition, menuEntries()));
}
