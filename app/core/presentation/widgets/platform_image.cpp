#include "core/presentation/widgets/platform_image.h"

#include "core/domain/util/file_system_helper.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/cloud_transfer_source.h"
#include "core/presentation/widgets/image_decode_cache.h"
#include "core/presentation/widgets/image_thumbnail.h"
#include "core/presentation/widgets/image_view.h"
#include "core/presentation/widgets/no_image_icon.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_icons.h"
#include "core/presentation/widgets/ui_style.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>

namespace {
// The remove button: a close icon in a circle.
class RemoveGlyph : public QWidget
{
public:
    RemoveGlyph() { setFixedSize(20 + 2 * 2 + 2 * 8, 20 + 2 * 2 + 2 * 8); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        PlatformImage::paintRemoveGlyph(painter, rect(), ui::isDarkMode(this));
    }
};

// The remove button and the views beside it, left to right, 2 px apart, aligned at the top. Their
// sizes are fixed, so the row places them itself (a tile of a grid is made with many others).
class RemoveRow : public QWidget
{
public:
    explicit RemoveRow(const QList<QWidget *> &children)
    {
        int x = 0;
        int height = 0;
        for (QWidget *child : children) {
            child->setParent(this);
            const QSize hint =
                child->sizeHint().expandedTo(child->minimumSize()).boundedTo(child->maximumSize());
            child->setGeometry(x, 0, hint.width(), hint.height());
            x += hint.width() + spacing;
            height = std::max(height, hint.height());
        }
        m_size = QSize(std::max(0, x - spacing), height);
    }

    QSize sizeHint() const override { return m_size; }

private:
    static constexpr int spacing = 2;
    QSize m_size;
};
} // namespace

void PlatformImage::paintRemoveGlyph(QPainter &painter, const QRect &area, bool dark)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(area).adjusted(8, 8, -8, -8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(dark ? 0xFF2C2D2E : 0xFFB1B1B1));
    painter.drawEllipse(circle);
    ui::paintIcon(painter, UiIcons::close(), circle.adjusted(2, 2, -2, -2),
                  QColor::fromRgba(dark ? 0xFF8B8B8B : 0xFFF5F5F5));
}

PlatformImage::PlatformImage(const PlatformFileData &file, std::function<void()> onTap,
                             std::function<void()> onRemove, std::function<QWidget *(QWidget *)> extraBuilder,
                             QWidget *parent)
    : QWidget(parent)
    , m_file(file)
    , m_onTap(std::move(onTap))
    , m_onRemove(std::move(onRemove))
    , m_extraBuilder(std::move(extraBuilder))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
    ThemeHolder::follow(this, [this] { update(); });
}

void PlatformImage::setBoxSize(std::optional<int> width, std::optional<int> height)
{
    if (width)
        setFixedWidth(*width);
    if (height)
        setFixedHeight(*height);
    rebuild();
}

void PlatformImage::setBackgroundColor(std::optional<QColor> color)
{
    m_background = color;
    update();
}

void PlatformImage::setFit(BoxFit fit)
{
    m_fit = fit;
    rebuild();
}

void PlatformImage::setCornerRadius(qreal radius)
{
    m_radius = radius;
    roundPicture();
    update();
}

void PlatformImage::followTransfers(CloudTransferSource *transfers)
{
    if (m_transfers == transfers)
        return;
    if (m_transfers)
        disconnect(m_transfers, nullptr, this, nullptr);
    m_transfers = transfers;
    if (transfers)
        connect(transfers, &CloudTransferSource::changed, this, &PlatformImage::rebuild);
    rebuild();
}

void PlatformImage::roundPicture()
{
    // The picture rounds its own corners; the placeholder icon stays clear of them.
    if (auto *view = qobject_cast<ImageView *>(m_pictureView))
        view->setCornerRadius(m_radius);
    else if (auto *thumbnail = qobject_cast<ImageThumbnail *>(m_pictureView))
        thumbnail->setCornerRadius(m_radius);
}

QColor PlatformImage::backgroundColor() const
{
    return m_background.value_or(ui::themed(this, 0xFF1E2022, 0xFFF5F5F5));
}

void PlatformImage::rebuild()
{
    const QString storedName = m_file.originalFileName.value_or(QString());
    const QString localPath = m_file.path.value_or(QString());
    const bool downloading = m_transfers && m_transfers->downloadProgress(storedName).has_value();

    Choice choice { Picture::placeholder, localPath, size(), m_fit };
    // A picture in the decode cache is known to exist (the cache checks the file): no second look.
    std::optional<QImage> cachedImage;
    if (FileSystemHelper::isVideoSupported(m_file.fileName)) {
        choice.picture = Picture::video;
    } else if (!downloading && !localPath.isEmpty()) {
        cachedImage = ImageDecodeCache::instance().cached(localPath, choice.boxSize, m_fit);
        if (cachedImage || QFile::exists(localPath))
            choice.picture = Picture::image;
    }
    // Transfers report their progress often; a tile whose picture stays the same keeps it.
    if (m_choice == choice)
        return;
    // A new fit or box alone (set right after the tile is made) keeps the remove row and a shown
    // placeholder: only the picture's kind changes what they show.
    const bool sameKind = m_choice && m_choice->picture == choice.picture;
    m_choice = choice;
    ++m_request;
    m_isLoading = false;

    if (!sameKind || (m_onRemove && !m_removeRow)) {
        delete m_removeRow;
        m_removeRow = m_onRemove ? buildRemoveRow() : nullptr;
        if (m_removeRow) {
            m_removeRow->setParent(this);
            m_removeRow->show();
            placeRemoveRow();
        }
    }
    const auto showPlaceholder = [this] {
        if (m_picture != Picture::placeholder || !m_tapArea)
            showPicture(new NoImageIcon, Picture::placeholder);
    };

    if (choice.picture == Picture::video) {
        // Of no fixed size: it fills the tile at whatever size the tile is given later (a tile is
        // made at a window's size before its grid places it).
        showPicture(new ImageThumbnail(localPath, std::nullopt, std::nullopt, m_fit), Picture::video);
    } else if (choice.picture == Picture::image) {
        if (cachedImage) {
            showDecoded(*cachedImage);
        } else {
            // Decoded once the current changes are done (the box is usually set right after the
            // tile is made), off the UI thread; the placeholder shows meanwhile.
            showPlaceholder();
            m_isLoading = true;
            if (!m_decodeScheduled) {
                m_decodeScheduled = true;
                QTimer::singleShot(0, this, [this] {
                    m_decodeScheduled = false;
                    if (m_isLoading)
                        AppErrorZone::runDetached(decodePicture());
                });
            }
        }
    } else {
        showPlaceholder();
    }
}

QCoro::Task<> PlatformImage::decodePicture()
{
    QPointer<PlatformImage> self(this);
    const quint64 request = m_request;
    const QImage image =
        co_await ImageDecodeCache::instance().decode(m_choice->path, m_choice->boxSize, m_choice->fit);
    if (!self || self->m_request != request)
        co_return;
    self->showDecoded(image);
}

void PlatformImage::showDecoded(const QImage &image)
{
    m_isLoading = false;
    if (image.isNull())
        showPicture(new NoImageIcon, Picture::placeholder);
    else
        showPicture(new ImageView(image, m_fit), Picture::image);
    Q_EMIT pictureShown();
}

void PlatformImage::showPicture(QWidget *picture, Picture kind)
{
    m_picture = kind;
    delete m_tapArea;
    m_pictureView = picture;
    roundPicture();
    m_tapArea = new TapArea(picture);
    m_tapArea->setHitTestBehavior(HitTestBehavior::opaque);
    m_tapArea->setMouseCursor(Qt::PointingHandCursor);
    m_tapArea->setOnTap(m_onTap);
    layout()->addWidget(m_tapArea);
    if (m_removeRow) {
        m_removeRow->raise();
        placeRemoveRow();
    }
}

QWidget *PlatformImage::buildRemoveRow()
{
    QList<QWidget *> children;
    if (m_extraBuilder) {
        if (QWidget *extra = m_extraBuilder(this))
            children.append(extra);
    }
    auto *remove = new TapArea(new RemoveGlyph);
    remove->setObjectName(QStringLiteral("removeButton"));
    remove->setHitTestBehavior(HitTestBehavior::opaque);
    remove->setMouseCursor(Qt::PointingHandCursor);
    remove->setOnTap(m_onRemove);
    children.append(remove);
    return new RemoveRow(children);
}

void PlatformImage::resizeEvent(QResizeEvent *)
{
    placeRemoveRow();
}

void PlatformImage::placeRemoveRow()
{
    if (!m_removeRow)
        return;
    const QSize hint = m_removeRow->sizeHint();
    m_removeRow->setGeometry(width() - hint.width(), 0, hint.width(), hint.height());
}

void PlatformImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_radius <= 0) {
        painter.fillRect(rect(), backgroundColor());
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawRoundedRect(rect(), m_radius, m_radius);
}
