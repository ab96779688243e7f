#include "core/presentation/widgets/image_thumbnail.h"

#include "core/presentation/widgets/image_view.h"
#include "core/presentation/widgets/no_image_icon.h"
#include "core/presentation/widgets/video_thumbnail_service.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QStackedLayout>

namespace {
QString &folderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

ImageThumbnail::ImageThumbnail(const QString &localPath, std::optional<int> width, std::optional<int> height,
                               BoxFit fit, QWidget *parent)
    : QWidget(parent)
    , m_fit(fit)
    , m_stack(new QStackedLayout(this))
{
    resize(width.value_or(defaultSide), height.value_or(defaultSide));
    if (width || height)
        setFixedSize(width.value_or(defaultSide), height.value_or(defaultSide));
    m_stack->addWidget(new NoImageIcon);
    prepare(this, localPath, thumbnailPath(localPath));
}

QString ImageThumbnail::cacheFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("thumbnails"));
}

void ImageThumbnail::setCacheFolder(const QString &folder)
{
    folderOverride() = folder;
}

QString ImageThumbnail::thumbnailPath(const QString &localPath)
{
    const QByteArray key = QCryptographicHash::hash(localPath.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(cacheFolder()).filePath(QString::fromLatin1(key) + QStringLiteral(".jpg"));
}

QCoro::Task<> ImageThumbnail::prepare(QPointer<ImageThumbnail> self, QString localPath, QString thumbnail)
{
    if (!QFile::exists(thumbnail)) {
        QDir().mkpath(QFileInfo(thumbnail).absolutePath());
        const std::shared_ptr<VideoThumbnailService> service = VideoThumbnailService::current();
        bool written = false;
        try {
            written = co_await service->writeThumbnail(localPath, thumbnail, QSize(defaultSide, defaultSide),
                                                       jpegQuality);
        } catch (...) {
            written = false;
        }
        if (!written) {
            if (self)
                Q_EMIT self->ready();
            co_return;
        }
    }
    if (self)
        self->showPicture(thumbnail);
}

void ImageThumbnail::showPicture(const QString &thumbnail)
{
    const QImage image = ImageView::decode(thumbnail, size(), m_fit);
    if (!image.isNull()) {
        m_stack->addWidget(new ImageView(image, m_fit));
        m_stack->setCurrentIndex(1);
        m_showsPicture = true;
    }
    Q_EMIT ready();
}
