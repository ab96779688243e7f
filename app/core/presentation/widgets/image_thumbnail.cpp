/*
 * Shows a placeholder, then a video's still picture once one is available. The first show event
 * starts a coroutine that checks for a kept thumbnail, has the service write one if there is none,
 * and decodes it through the shared decode cache. The coroutine holds only a guarded pointer to
 * the widget, and the destructor requests a stop, so the widget may go away at any point while it
 * waits.
 */
#include "core/presentation/widgets/image_thumbnail.h"

#include "core/presentation/widgets/image_decode_cache.h"
#include "core/presentation/widgets/image_view.h"
#include "core/presentation/widgets/no_image_icon.h"
#include "core/presentation/widgets/video_thumbnail_service.h"
#include "core/presentation/widgets/widget_environment.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtCore/QStandardPaths>
#include <QtCore/QThreadPool>
#include <QtWidgets/QStackedLayout>
#include <qcoro/qcorofuture.h>

#include <memory>
#include <utility>

namespace {
// Whether the thumbnail is already made (else its folder is made ready). The checks asked for in
// one turn of the event loop share one pool task: a grid asks for a screenful of videos at once,
// and a task of their own would wake a worker for each.
QFuture<bool> thumbnailExists(const QString &thumbnail)
{
    struct Check
    {
        QString path;
        std::shared_ptr<QPromise<bool>> promise;
    };
    // Has no lock: the list is emptied by a call that runs on the application's thread, so this
    // function must be called on that thread too.
    static QList<Check> pending;
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> future = promise->future();
    // Only the first check of a batch queues the hand-over. Twenty tiles asking in one turn give
    // twenty entries and one pool task.
    if (pending.isEmpty()) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                // Exchanging leaves `pending` empty, so the next request starts a new batch while
                // the worker owns this one.
                QThreadPool::globalInstance()->start([checks = std::exchange(pending, {})] {
                    for (const Check &check : checks) {
                        const bool exists = QFileInfo::exists(check.path);
                        // The folder is created here, on the worker, so that it is there before
                        // the service is asked to write into it.
                        if (!exists)
                            QDir().mkpath(QFileInfo(check.path).absolutePath());
                        check.promise->addResult(exists);
                        check.promise->finish();
                    }
                });
            },
            Qt::QueuedConnection);
    }
    // Appending after the call was queued is fine: a queued call cannot run before this function
    // returns to the event loop.
    pending.append({ thumbnail, std::move(promise) });
    return future;
}

QString &folderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

ImageThumbnail::ImageThumbnail(const QString &localPath, std::optional<int> width, std::optional<int> height,
                               BoxFit fit, QWidget *parent)
    : QWidget(parent)
    , m_localPath(localPath)
    , m_fit(fit)
    , m_stack(new QStackedLayout(this))
{
    // A missing side falls back to the default: width 120 alone gives a fixed 120 by 300. With
    // neither given, the size is only a start and a layout may change it.
    resize(width.value_or(defaultSide), height.value_or(defaultSide));
    if (width || height)
        setFixedSize(width.value_or(defaultSide), height.value_or(defaultSide));
    m_stack->addWidget(new NoImageIcon);
}

void ImageThumbnail::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the widget is hidden and shown; the work runs once.
    if (m_started)
        return;
    m_started = true;
    prepare(this, m_localPath, WidgetEnvironment::of(this).videoThumbnails, m_stop.get_token());
}

ImageThumbnail::~ImageThumbnail()
{
    m_stop.request_stop();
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
    // The hash gives a name of fixed length, 64 hex digits, with no path separators. Only the path
    // goes in, so a video replaced under the same path keeps its old thumbnail.
    const QByteArray key = QCryptographicHash::hash(localPath.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(cacheFolder()).filePath(QString::fromLatin1(key) + QStringLiteral(".jpg"));
}

// Parameters are taken by value because the coroutine uses them after it has suspended, when the
// caller's own may be gone.
QCoro::Task<QImage> ImageThumbnail::stillPicture(QString localPath, QSize boxSize, BoxFit fit,
                                                 std::shared_ptr<VideoThumbnailService> service,
                                                 std::stop_token stop)
{
    const QString thumbnail = thumbnailPath(localPath);
    if (!co_await thumbnailExists(thumbnail)) {
        bool written = false;
        try {
            if (service && !stop.stop_requested())
                written = co_await service->writeThumbnail(
                    localPath, thumbnail, QSize(defaultSide, defaultSide), jpegQuality, stop);
        } catch (...) {
            // An exception from the service counts as a thumbnail that could not be made, so
            // callers see only a null image.
            written = false;
        }
        if (!written || stop.stop_requested())
            co_return QImage();
    }
    co_return co_await ImageDecodeCache::instance().decode(thumbnail, boxSize, fit);
}

QCoro::Task<> ImageThumbnail::prepare(QPointer<ImageThumbnail> self, QString localPath,
                                      std::shared_ptr<VideoThumbnailService> service, std::stop_token stop)
{
    // The size and fit are read from the widget before the first suspension, while it is still
    // alive; afterwards it has to be checked again.
    const QImage image =
        co_await stillPicture(localPath, self->size(), self->m_fit, std::move(service), stop);
    if (self)
        self->showPicture(image);
}

void ImageThumbnail::setCornerRadius(qreal radius)
{
    // Kept for a picture that arrives later; one already shown is updated at once.
    m_radius = radius;
    if (m_picture)
        m_picture->setCornerRadius(radius);
}

void ImageThumbnail::showPicture(const QImage &image)
{
    if (!image.isNull()) {
        m_picture = new ImageView(image, m_fit);
        m_picture->setCornerRadius(m_radius);
        m_stack->addWidget(m_picture);
        // The placeholder is index 0 and the picture, added second, is index 1.
        m_stack->setCurrentIndex(1);
        m_showsPicture = true;
    }
    // Emitted after a failure as well; `showsPicture` tells the two outcomes apart.
    Q_EMIT ready();
}
