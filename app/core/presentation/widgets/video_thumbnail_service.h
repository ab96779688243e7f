#pragma once

#include <QtCore/QSize>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <stop_token>

// Writes a still picture of a video as a JPEG file. The shell hands the application's service to the
// widgets through their `WidgetEnvironment`.
class VideoThumbnailService
{
public:
    virtual ~VideoThumbnailService() = default;

    // Completes with whether a JPEG of at most `maxSize` at `quality` was written to
    // `thumbnailPath`. A stop requested on `stop` (its owner went away) abandons the work and
    // completes with false.
    virtual QCoro::Task<bool> writeThumbnail(QString videoPath, QString thumbnailPath, QSize maxSize,
                                             int quality, std::stop_token stop) = 0;
};

// Takes the first frame that the media player shows. The players run on a thread of their own,
// so opening a video (slow, or stuck on a missing or broken file) never holds up the UI thread;
// each grab ends after a time limit.
class MediaVideoThumbnailService : public VideoThumbnailService
{
public:
    QCoro::Task<bool> writeThumbnail(QString videoPath, QString thumbnailPath, QSize maxSize, int quality,
                                     std::stop_token stop) override;
};
