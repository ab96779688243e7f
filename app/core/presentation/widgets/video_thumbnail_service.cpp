#include "core/presentation/widgets/video_thumbnail_service.h"

#include "core/common/service_locator.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtMultimedia/QAudioOutput>
#include <QtMultimedia/QMediaPlayer>
#include <QtMultimedia/QVideoFrame>
#include <QtMultimedia/QVideoSink>
#include <qcoro/qcorosignal.h>

namespace {
constexpr int frameTimeoutMs = 5000;

// Plays a video silently until its first frame arrives, fails or times out.
class FrameGrabber : public QObject
{
    Q_OBJECT

public:
    explicit FrameGrabber(const QString &videoPath)
        : m_player(new QMediaPlayer(this))
        , m_sink(new QVideoSink(this))
    {
        m_player->setVideoSink(m_sink);
        connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            if (frame.isValid())
                finish(frame.toImage());
        });
        connect(m_player, &QMediaPlayer::errorOccurred, this, [this] { finish(QImage()); });
        QTimer::singleShot(frameTimeoutMs, this, [this] { finish(QImage()); });
        m_player->setSource(QUrl::fromLocalFile(videoPath));
        m_player->play();
    }

Q_SIGNALS:
    void finished(const QImage &image);

private:
    void finish(const QImage &image)
    {
        if (m_done)
            return;
        m_done = true;
        m_player->stop();
        Q_EMIT finished(image);
    }

    QMediaPlayer *m_player;
    QVideoSink *m_sink;
    bool m_done = false;
};
} // namespace

std::shared_ptr<VideoThumbnailService> VideoThumbnailService::current()
{
    ServiceLocator &locator = ServiceLocator::instance();
    if (locator.isRegistered<VideoThumbnailService>())
        return locator.get<VideoThumbnailService>();
    static const auto fallback = std::make_shared<MediaVideoThumbnailService>();
    return fallback;
}

QCoro::Task<bool> MediaVideoThumbnailService::writeThumbnail(QString videoPath, QString thumbnailPath,
                                                             QSize maxSize, int quality)
{
    auto *grabber = new FrameGrabber(videoPath);
    const QImage frame = co_await qCoro(grabber, &FrameGrabber::finished);
    grabber->deleteLater();
    if (frame.isNull())
        co_return false;
    const QImage scaled = frame.size().boundedTo(maxSize) == frame.size()
        ? frame
        : frame.scaled(maxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    co_return scaled.save(thumbnailPath, "JPEG", quality);
}

#include "video_thumbnail_service.moc"
