#pragma once

#include <QtCore/QSize>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

// Writes a still picture of a video as a JPEG file. The application uses the registered service
// from the service locator, or the one built on the media player.
class VideoThumbnailService
{
public:
    virtual ~VideoThumbnailService() = default;

    // Completes with whether a JPEG of at most `maxSize` at `quality` was written to
    // `thumbnailPath`.
    virtual QCoro::Task<bool> writeThumbnail(QString videoPath, QString thumbnailPath, QSize maxSize,
                                             int quality) = 0;

    static std::shared_ptr<VideoThumbnailService> current();
};

// Takes the first frame that the media player shows.
class MediaVideoThumbnailService : public VideoThumbnailService
{
public:
    QCoro::Task<bool> writeThumbnail(QString videoPath, QString thumbnailPath, QSize maxSize,
                                     int quality) override;
};
