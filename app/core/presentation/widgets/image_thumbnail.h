#pragma once

#include "core/presentation/widgets/svg_view.h"

#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stop_token>

class ImageView;
class QStackedLayout;
class VideoThumbnailService;

// The picture of a video: a thumbnail made once by the video-thumbnail service and kept in the
// application's cache folder, keyed by the video's path (never beside the user's files). The
// placeholder icon shows while it is made and when it cannot be made. The work starts when the
// widget is first shown, with the service of its `WidgetEnvironment`; the file checks and the
// decoding run off the UI thread.
class ImageThumbnail : public QWidget
{
    Q_OBJECT

public:
    static constexpr int defaultSide = 300;
    static constexpr int jpegQuality = 70;

    ImageThumbnail(const QString &localPath, std::optional<int> width = std::nullopt,
                   std::optional<int> height = std::nullopt, BoxFit fit = BoxFit::cover,
                   QWidget *parent = nullptr);
    ~ImageThumbnail() override;

    // Where the thumbnail of a video is kept.
    static QString thumbnailPath(const QString &localPath);
    // The folder of the thumbnails; tests point it elsewhere.
    static QString cacheFolder();
    static void setCacheFolder(const QString &folder);
    // The still picture of the video at `localPath`, decoded for `boxSize` with `fit`: the kept
    // thumbnail, made first by `service` when there is none yet. A null image when it cannot be
    // made (no service, a failed grab, a stop requested on `stop`). The work runs off the UI thread.
    static QCoro::Task<QImage> stillPicture(QString localPath, QSize boxSize, BoxFit fit,
                                            std::shared_ptr<VideoThumbnailService> service,
                                            std::stop_token stop);

    bool showsPicture() const { return m_showsPicture; }
    // The picture's corners, as `ImageView` rounds them.
    void setCornerRadius(qreal radius);

Q_SIGNALS:
    void ready();

protected:
    void showEvent(QShowEvent *event) override;

private:
    static QCoro::Task<> prepare(QPointer<ImageThumbnail> self, QString localPath,
                                 std::shared_ptr<VideoThumbnailService> service, std::stop_token stop);
    void showPicture(const QImage &image);

    QString m_localPath;
    bool m_started = false;
    BoxFit m_fit;
    qreal m_radius = 0;
    ImageView *m_picture = nullptr;
    QStackedLayout *m_stack;
    bool m_showsPicture = false;
    std::stop_source m_stop; // ends a grab nobody waits for any more
};
