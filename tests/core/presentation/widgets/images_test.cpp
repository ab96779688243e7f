/*
 * Checks how attachments are drawn, from the cloud that shows a transfer to the tile of a picture
 * or a video. A tile chooses its picture from the file and its transfer state; images are decoded
 * through a shared cache away from the UI thread, and videos get a still from a thumbnail service
 * found through the window's environment. Results arrive through the event loop, so the tests wait
 * with waitUntil before they look. The decoder and the thumbnail folder are shared by the whole
 * process, so tests that change them set them back. The last tests run the player-based service on
 * a video built in memory and on files it cannot play.
 */
#include "core/presentation/widgets/cloud_indicator.h"
#include "core/presentation/widgets/image_decode_cache.h"
#include "core/presentation/widgets/image_thumbnail.h"
#include "core/presentation/widgets/image_view.h"
#include "core/presentation/widgets/platform_image.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/video_thumbnail_service.h"
#include "core/presentation/widgets/widget_environment.h"
#include "support/fake_cloud_transfers.h"
#include "support/test_support.h"
#include "support/widget_test_window.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <QtMultimedia/QMediaFormat>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

namespace {

// An attachment's file: the shown name, the stored name and the path on this device.
PlatformFileData imageFileData(QString name, QString stored, std::optional<QString> path)
{
    return PlatformFileData { .fileName = std::move(name),
                              .originalFileName = std::move(stored),
                              .path = std::move(path) };
}

using testing_support::waitUntil;

TEST(CloudIndicatorTest, ProgressFillsTheCloudFromTheBottomAndTheTextIsTruncated)
{
    // 0.256 is 25.6 percent: cut it reads 25, rounded it would read 26.
    CloudIndicator indicator(24, { .progress = 0.256, .showProgress = true });
    EXPECT_EQ(indicator.overlay(), CloudIndicator::Overlay::percentage);
    EXPECT_EQ(indicator.percentageText(), QStringLiteral("25"));

    const QSizeF size(100, 100);
    const QRectF fill = CloudIndicator::fillRect(size, 0.256);
    EXPECT_NEAR(fill.top(), 74.4, 1e-9); // the lower 25.6 % of the height
    EXPECT_GE(fill.bottom(), size.height());

    // Painted: a pixel in the lower quarter inside the cloud is accent blue, one above is not.
    QImage image(100, 100, QImage::Format_ARGB32);
    // A new image has undefined pixels, and the widget is drawn over what is there, so it is
    // cleared first.
    image.fill(Qt::transparent);
    indicator.resize(100, 100);
    // A widget of 100 x 100 matches the image pixel for pixel. The fill starts at height 74.4, so
    // the point at y = 79 lies in it and the one at y = 60 lies above it.
    CloudIndicator big(100, { .progress = 0.256, .showProgress = true });
    big.render(&image);
    EXPECT_EQ(image.pixelColor(50, 79).rgb(), QColor::fromRgba(0xFF66A1FF).rgb());
    EXPECT_NE(image.pixelColor(30, 60).rgb(), QColor::fromRgba(0xFF66A1FF).rgb());
}

TEST(CloudIndicatorTest, UploadFlagShowsTheUpArrowEvenWithAProgress)
{
    // The upload flag wins over showProgress: the arrow replaces the percentage although a
    // progress is given.
    CloudIndicator upload(22, { .progress = 0.5, .upload = true, .showProgress = true });
    EXPECT_EQ(upload.overlay(), CloudIndicator::Overlay::upArrow);
    CloudIndicator idle(22, {});
    EXPECT_EQ(idle.overlay(), CloudIndicator::Overlay::downArrow);
    // Without a tap action the indicator does not react.
    EXPECT_FALSE(idle.tapArea()->hasTapAction());
}

class PlatformImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The cache outlives a test, so it is emptied first; otherwise a picture decoded earlier
        // could hide a decode that a test wants to count.
        ImageDecodeCache::instance().clear();
        imagePath = folder.filePath(QStringLiteral("stored.png"));
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::green);
        ASSERT_TRUE(image.save(imagePath));
    }
    // A decoder set by a test refers to that test's local variables, which are gone by now, so it
    // must not stay in the shared cache.
    void TearDown() override { ImageDecodeCache::instance().setDecoder({}); }

    // Waits until loading has ended before it asks. A tile shows the placeholder while it decodes,
    // so an earlier look would report the placeholder for a good file too.
    PlatformImage::Picture pictureOf(const PlatformFileData &file)
    {
        PlatformImage tile(file, [] {});
        tile.followTransfers(transfers.get());
        tile.setBoxSize(100, 100);
        EXPECT_TRUE(waitUntil([&] { return !tile.isLoading(); }, 3000));
        return tile.picture();
    }

    std::shared_ptr<FakeCloudTransfers> transfers = std::make_shared<FakeCloudTransfers>();
    testing_support::TempFolder folder;
    QString imagePath;
};

TEST_F(PlatformImageTest, PicksThePictureByFileAndTransfer)
{
    using Picture = PlatformImage::Picture;
    // The shown name a.png stays the same throughout; what changes is the path, the file's content
    // and the transfer.
    EXPECT_EQ(pictureOf(imageFileData(QStringLiteral("a.png"), QStringLiteral("stored.png"), imagePath)),
              Picture::image);
    EXPECT_EQ(pictureOf(imageFileData(QStringLiteral("a.png"), QStringLiteral("stored.png"), std::nullopt)),
              Picture::placeholder);
    EXPECT_EQ(pictureOf(imageFileData(QStringLiteral("a.png"), QStringLiteral("stored.png"),
                                      folder.filePath(QStringLiteral("gone.png")))),
              Picture::placeholder);

    QFile broken(folder.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closing writes the buffered text to disk, so the decoder meets a file with content that is
    // no image, not an empty one.
    broken.close();
    EXPECT_EQ(
        pictureOf(imageFileData(QStringLiteral("a.png"), QStringLiteral("broken.png"), broken.fileName())),
        Picture::placeholder);

    // A file being downloaded shows the placeholder even when an older copy exists.
    transfers->downloads.insert(QStringLiteral("stored.png"), 0.2);
    EXPECT_EQ(pictureOf(imageFileData(QStringLiteral("a.png"), QStringLiteral("stored.png"), imagePath)),
              Picture::placeholder);
}

TEST_F(PlatformImageTest, PicturesAreDecodedOnceOffTheUiThreadAndAChangedFileAgain)
{
    // Guards both lists, since the decoder fills them on another thread while the test counts
    // them.
    QMutex mutex;
    QList<QThread *> threads;
    QList<QSize> boxes;
    // The real decoding still happens; the wrapper just notes the thread and the box size. The
    // lock covers the notes alone and is released before the slow part.
    ImageDecodeCache::instance().setDecoder([&](const QString &path, QSize box, BoxFit fit) {
        {
            const QMutexLocker lock(&mutex);
            threads.append(QThread::currentThread());
            boxes.append(box);
        }
        return ImageView::decode(path, box, fit);
    });
    const auto decodes = [&] {
        const QMutexLocker lock(&mutex);
        return threads.size();
    };
    const PlatformFileData file =
        imageFileData(QStringLiteral("a.png"), QStringLiteral("stored.png"), imagePath);

    PlatformImage tile(file, [] {});
    tile.setBoxSize(100, 100);
    // The event loop has not run since the tile was made, so a finished picture here would mean
    // that the tile had waited for it.
    EXPECT_EQ(tile.picture(), PlatformImage::Picture::placeholder);
    EXPECT_EQ(decodes(), 0); // nothing on the UI thread
    // A transfer's progress chooses the picture again, several times while it decodes.
    for (int i = 0; i < 5; ++i)
        tile.rebuild();
    ASSERT_TRUE(waitUntil([&] { return !tile.isLoading(); }, 3000));
    EXPECT_EQ(tile.picture(), PlatformImage::Picture::image);
    // Rebuilding a finished tile must take the picture from the cache; the count of 1 further down
    // covers these rebuilds too.
    for (int i = 0; i < 5; ++i)
        tile.rebuild();
    EXPECT_EQ(tile.picture(), PlatformImage::Picture::image);

    // Another tile of the same file and size finds it decoded.
    PlatformImage other(file, [] {});
    other.setBoxSize(100, 100);
    // No waiting here: a cached picture is there as soon as the box size is set.
    EXPECT_EQ(other.picture(), PlatformImage::Picture::image);
    EXPECT_FALSE(other.isLoading());
    // An assertion that stops the test, because first() below needs a list that is not empty.
    ASSERT_EQ(decodes(), 1);
    EXPECT_NE(threads.first(), QThread::currentThread());
    EXPECT_EQ(boxes.first(), QSize(100, 100));

    // The file was replaced (a finished download): decoded again.
    QImage bigger(40, 40, QImage::Format_RGB32);
    bigger.fill(Qt::red);
    ASSERT_TRUE(bigger.save(imagePath));
    PlatformImage replaced(file, [] {});
    replaced.setBoxSize(100, 100);
    ASSERT_TRUE(waitUntil([&] { return !replaced.isLoading(); }, 3000));
    EXPECT_EQ(decodes(), 2);
    // The red pixel shows that the new content is on display, not merely that a second decode took
    // place.
    EXPECT_EQ(replaced.findChild<ImageView *>()->image().pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(PlatformImageTest, RemoveButtonOnlyWithARemoveAction)
{
    int removed = 0;
    int extras = 0;
    TestWindow window;
    auto *tile = window.add(new PlatformImage(
        imageFileData(QStringLiteral("a.png"), QStringLiteral("stored.png"), imagePath), [] {},
        [&removed] { ++removed; },
        [&extras](QWidget *) {
            ++extras;
            return new QWidget;
        }));
    tile->setBoxSize(100, 100);
    auto *remove = tile->findChild<TapArea *>(QStringLiteral("removeButton"));
    ASSERT_NE(remove, nullptr);
    // The builder may run more than once when the tile is rebuilt, so the test asks for at least
    // one call.
    EXPECT_GT(extras, 0);
    // The point is relative to the button, not to the tile.
    QTest::mouseClick(remove, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_TRUE(waitUntil([&] { return removed == 1; }, 3000));

    extras = 0;
    // With an empty remove action the tile has no button, and the builder for extra widgets is not
    // called at all.
    PlatformImage plain(
        imageFileData(QStringLiteral("a.png"), QStringLiteral("stored.png"), imagePath), [] {}, {},
        [&extras](QWidget *) {
            ++extras;
            return new QWidget;
        });
    EXPECT_EQ(plain.findChild<TapArea *>(QStringLiteral("removeButton")), nullptr);
    EXPECT_EQ(extras, 0);
}

// Writes a small picture, or fails, and counts its calls.
class FakeThumbnails : public VideoThumbnailService
{
public:
    bool succeed = true;
    int calls = 0;
    // A copy of the token, kept so that the test can still ask about a stop after the thumbnail
    // that requested the grab is gone.
    std::stop_token lastStop;

    QCoro::Task<bool> writeThumbnail(QString, QString thumbnailPath, QSize maxSize, int quality,
                                     std::stop_token stop) override
    {
        // Counted before the first suspension, so grabs that fail later are included.
        ++calls;
        lastStop = stop;
        co_await QCoro::sleepFor(std::chrono::milliseconds(1)); // answers later, as the real one does
        EXPECT_EQ(maxSize, QSize(300, 300));
        EXPECT_EQ(quality, 70);
        if (!succeed)
            co_return false;
        QImage frame(30, 20, QImage::Format_RGB32);
        frame.fill(Qt::blue);
        co_return frame.save(thumbnailPath, "JPEG", quality);
    }
};

TEST(ImageThumbnailTest, MakesTheThumbnailOnceInTheCacheFolderAndKeepsThePlaceholderOnFailure)
{
    testing_support::TempFolder cache;
    testing_support::TempFolder files;
    // The folder belongs to the class and not to one widget, so it is set again at the end of the
    // test, which `cache` does not outlast.
    ImageThumbnail::setCacheFolder(cache.path());
    auto service = std::make_shared<FakeThumbnails>();
    const QString video = files.filePath(QStringLiteral("clip.mp4"));
    // The service comes from the environment of the widgets, taken when a thumbnail is first shown.
    QWidget window;
    // Thumbnails placed under this window find the service through it; one without a parent finds
    // none.
    WidgetEnvironment::carry(&window, { .videoThumbnails = service });
    window.show();

    {
        // These thumbnails have a parent but live on the stack. They are destroyed at the end of
        // the block, before the window, so the window does not try to delete them. That end is
        // also what triggers the stop request checked below.
        ImageThumbnail first(video, std::nullopt, std::nullopt, BoxFit::cover, &window);
        // Nothing is made for a thumbnail that is never shown.
        ImageThumbnail hidden(files.filePath(QStringLiteral("hidden.mp4")), std::nullopt, std::nullopt,
                              BoxFit::cover, &window);
        // The window is already visible, and a child added afterwards stays hidden until it is
        // shown itself.
        first.show();
        ASSERT_TRUE(waitUntil([&] { return first.showsPicture(); }, 3000));
        EXPECT_EQ(service->calls, 1);
        EXPECT_FALSE(service->lastStop.stop_requested());
    }
    EXPECT_TRUE(service->lastStop.stop_requested()); // the grab of a gone thumbnail is called off
    // The path depends on the video's path, so a later thumbnail of the same video finds the file
    // that the first one made.
    const QString thumbnail = ImageThumbnail::thumbnailPath(video);
    EXPECT_TRUE(QFile::exists(thumbnail));
    EXPECT_EQ(QFileInfo(thumbnail).absolutePath(), QFileInfo(cache.path()).absoluteFilePath());
    // The folder is expected to be empty because the clip itself was never written; the fake
    // service does not read it.
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files).size(), 0); // nothing beside the user's file
    {
        ImageThumbnail again(video, std::nullopt, std::nullopt, BoxFit::cover, &window);
        again.show();
        ASSERT_TRUE(waitUntil([&] { return again.showsPicture(); }, 3000));
    }
    // Still one call: the second thumbnail took its picture from the cache folder.
    EXPECT_EQ(service->calls, 1);

    // A failed grab, and no service at all (a widget outside the application's windows): the
    // placeholder stays.
    service->succeed = false;
    // A different video, since clip.mp4 already has a thumbnail and would not ask the service
    // again.
    ImageThumbnail failing(files.filePath(QStringLiteral("other.mov")), std::nullopt, std::nullopt,
                           BoxFit::cover, &window);
    ImageThumbnail alone(files.filePath(QStringLiteral("third.mov")));
    int ready = 0;
    for (ImageThumbnail *view : { &failing, &alone }) {
        // Connected before the widget is shown, so the signal cannot be missed. It is sent for a
        // failure as well, which gives the test something to wait for.
        QObject::connect(view, &ImageThumbnail::ready, view, [&ready] { ++ready; });
        view->show();
    }
    EXPECT_TRUE(waitUntil([&] { return ready == 2; }, 3000));
    EXPECT_FALSE(failing.showsPicture());
    EXPECT_FALSE(alone.showsPicture());
    // One call for the clip and one for the failing grab; the thumbnail without a service adds
    // none.
    EXPECT_EQ(service->calls, 2);

    // An extension in capitals still makes a video tile, and the tile says so at once although no
    // file exists at the path.
    PlatformImage tile(imageFileData(QStringLiteral("clip.MP4"), QStringLiteral("clip.mp4"), video), [] {});
    EXPECT_EQ(tile.picture(), PlatformImage::Picture::video);

    ImageThumbnail::setCacheFolder(QString());
}

// A video's tile made before its grid places it (at a window's size) shows the still picture over
// the place it is given, corners rounded, at every size it is given later.
TEST(ImageThumbnailTest, AVideoTileCoversThePlaceItIsGivenLater)
{
    testing_support::TempFolder cache;
    ImageThumbnail::setCacheFolder(cache.path());
    QWidget window;
    WidgetEnvironment::carry(&window, { .videoThumbnails = std::make_shared<FakeThumbnails>() });
    window.resize(300, 300);
    window.show();
    auto *tile = new PlatformImage(imageFileData(QStringLiteral("clip.mp4"), QStringLiteral("clip.mp4"),
                                                 QDir(cache.path()).filePath(QStringLiteral("clip.mp4"))),
                                   [] {});
    // setParent hides a widget, so the tile has to be shown again in the loop.
    tile->setParent(&window);
    // One wide and one tall place for a 30 x 20 frame. To cover 120 x 90 it is scaled by 4.5 to
    // 135 x 90, to cover 90 x 140 by 7 to 210 x 140, and the overhang is cut off.
    for (const QSize size : { QSize(120, 90), QSize(90, 140) }) {
        tile->setGeometry(QRect(QPoint(20, 20), size));
        tile->show();
        ASSERT_TRUE(waitUntil([&] {
            // Looked up at each try, because the tile may not have its still yet.
            auto *still = tile->findChild<ImageThumbnail *>();
            return still && still->showsPicture();
        }));
        QCoreApplication::processEvents();
        const QImage shot = window.grab().toImage();
        // The tile starts at 20, 20, so this point shows the bare window.
        const QColor outside = shot.pixelColor(5, 5);
        const QRect box = tile->geometry();
        // The points lie 6 pixels in from each corner, past the rounding. QRect's bottomRight is
        // the last pixel inside: for 120 x 90 it is 139, 109, and the tested point is 133, 103.
        for (const QPoint at :
             { box.topLeft() + QPoint(6, 6), box.bottomRight() - QPoint(6, 6), box.topRight() + QPoint(-6, 6),
               box.bottomLeft() + QPoint(6, -6), box.center() }) {
            const QColor shown = shot.pixelColor(at);
            // The still went through JPEG, which changes colours slightly, so the test accepts a
            // range around blue.
            EXPECT_TRUE(shown.blue() > 200 && shown.red() < 60)
                << size.width() << "x" << size.height() << " " << at.x() << "," << at.y();
        }
        // The corner pixels themselves must show the window through the rounding, and so must a
        // point 2 pixels beyond the box.
        for (const QPoint at : { box.topLeft(), box.bottomRight(), box.topRight(), box.bottomLeft(),
                                 box.bottomRight() + QPoint(2, 2) })
            EXPECT_EQ(shot.pixelColor(at), outside)
                << size.width() << "x" << size.height() << " " << at.x() << "," << at.y();
    }
    ImageThumbnail::setCacheFolder(QString());
}

// A one-second video of `frames` identical MJPEG frames in an AVI file: the smallest video the
// media back end plays without an encoder on the machine.
QByteArray mjpegAvi(const QImage &picture, int frames)
{
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPEG", 90);
    }
    // RIFF chunks start at even offsets. Padding the picture itself keeps every frame even, so the
    // chunk helper needs no padding of its own.
    if (jpeg.size() % 2)
        jpeg.append('\0');
    const auto u32 = [](quint32 value) {
        QByteArray bytes(4, Qt::Uninitialized);
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    const auto u16 = [](quint16 value) {
        QByteArray bytes(2, Qt::Uninitialized);
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    // The size counts the data alone, without the 8 bytes of name and size in front.
    const auto chunk = [&u32](const char *id, const QByteArray &data) -> QByteArray {
        return id + u32(quint32(data.size())) + data;
    };
    // The size of a list includes the 4 bytes of its kind, hence the + 4.
    const auto list = [&u32](const char *kind, const QByteArray &data) -> QByteArray {
        return "LIST" + u32(quint32(data.size() + 4)) + kind + data;
    };
    const quint32 width = quint32(picture.width());
    const quint32 height = quint32(picture.height());
    // The frame time is in microseconds: 5 frames give 1000000 / 5 = 200000. The ten numbers and
    // 16 zero bytes make the 56 bytes of this header.
    const QByteArray mainHeader = u32(1000000 / quint32(frames)) + u32(0) + u32(0) + u32(0x10) +
        u32(quint32(frames)) + u32(0) + u32(1) + u32(quint32(jpeg.size())) + u32(width) + u32(height) +
        QByteArray(16, '\0');
    // Rate over scale is frames / 1 per second and the length is `frames`, so the video lasts one
    // second whatever the count.
    const QByteArray streamHeader = QByteArray("vidsMJPG") + u32(0) + u16(0) + u16(0) + u32(0) + u32(1) +
        u32(quint32(frames)) + u32(0) + u32(quint32(frames)) + u32(quint32(jpeg.size())) + u32(0xFFFFFFFF) +
        u32(0) + u16(0) + u16(0) + u16(quint16(width)) + u16(quint16(height));
    // The leading 40 is the size of this structure itself. The image size is that of the unpacked
    // picture, 640 x 480 x 3 = 921600 bytes for the test's frame.
    const QByteArray format = u32(40) + u32(width) + u32(height) + u16(1) + u16(24) + QByteArray("MJPG") +
        u32(width * height * 3) + u32(0) + u32(0) + u32(0) + u32(0);
    const QByteArray headers =
        list("hdrl",
             chunk("avih", mainHeader) + list("strl", chunk("strh", streamHeader) + chunk("strf", format)));
    QByteArray movie;
    QByteArray index;
    for (int i = 0; i < frames; ++i) {
        // The offset counts from the word "movi", so the entry must be made before its frame is
        // appended. With frames of 1000 bytes the offsets are 4, 1012 and 2020, each step being 8
        // bytes of chunk header and the data.
        index += QByteArray("00dc") + u32(0x10) + u32(quint32(4 + movie.size())) + u32(quint32(jpeg.size()));
        movie += chunk("00dc", jpeg);
    }
    const QByteArray body = QByteArray("AVI ") + headers + list("movi", movie) + chunk("idx1", index);
    // The outer size covers everything after itself, beginning with "AVI ".
    return QByteArray("RIFF") + u32(quint32(body.size())) + body;
}

// A real video through the player-based service: the first frame is written, scaled into the box,
// by the grab thread. Skipped where no media back end plays it.
TEST(MediaVideoThumbnailServiceTest, WritesTheFirstFrameScaledIntoTheBox)
{
    // Qt reads this variable when it loads its media back end, so it is set before QMediaFormat is
    // used for the first time.
    qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    if (!QMediaFormat()
             .supportedVideoCodecs(QMediaFormat::Decode)
             .contains(QMediaFormat::VideoCodec::MotionJPEG))
        GTEST_SKIP() << "no media back end decodes the test video here";
    testing_support::TempFolder folder;
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    const QString video = folder.filePath(QStringLiteral("clip.avi"));
    {
        // The block closes the file, so the player finds it complete.
        QFile file(video);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(mjpegAvi(picture, 5));
    }
    const QString thumbnail = folder.filePath(QStringLiteral("clip.jpg"));
    MediaVideoThumbnailService service;
    std::optional<bool> written;
    // The strings are copied into the coroutine, but the service and the result are references and
    // have to live until the answer is in.
    [](MediaVideoThumbnailService &s, QString from, QString to,
       std::optional<bool> &result) -> QCoro::Task<> {
        result = co_await s.writeThumbnail(from, to, QSize(300, 300), 70, {});
    }(service, video, thumbnail, written);
    ASSERT_TRUE(waitUntil([&] { return written.has_value(); }, 8000));
    ASSERT_TRUE(*written);
    const QImage frame(thumbnail);
    // The longer side sets the scale: 300 / 640 = 0.46875, and 480 x 0.46875 = 225, so the shape
    // is kept and the box is not filled.
    EXPECT_EQ(frame.size(), QSize(300, 225));
    const QColor middle = frame.pixelColor(150, 112);
    // The colour was packed as JPEG twice, in the video and in the thumbnail, so red 200 and green
    // 30 are checked with a wide margin.
    EXPECT_GT(middle.red(), 150);
    EXPECT_LT(middle.green(), 80);
}

// The player-based service on a missing and on an unreadable video: it answers false without the
// UI thread waiting, and a stop requested by the owner ends a grab early.
TEST(MediaVideoThumbnailServiceTest, FailuresAndStopsAnswerFalseWhileTheEventLoopTurns)
{
    qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    testing_support::TempFolder folder;
    const QString garbage = folder.filePath(QStringLiteral("broken.mp4"));
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(64 * 1024, 'x'));
    }
    MediaVideoThumbnailService service;
    struct Case
    {
        QString video;
        bool stopped;
    };
    // A file that does not exist, one that exists but is no video, and the same one with a stop
    // requested while the grab is under way.
    for (const Case &item : { Case { folder.filePath(QStringLiteral("missing.mp4")), false },
                              Case { garbage, false }, Case { garbage, true } }) {
        std::stop_source stop;
        const QString thumbnail = folder.filePath(QStringLiteral("thumb.jpg"));
        std::optional<bool> written;
        int turns = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [&turns] { ++turns; });
        // The ticker counts turns of the event loop: it can fire only while the thread is not
        // blocked by the service.
        ticker.start(1);
        QElapsedTimer waited;
        waited.start();
        [](MediaVideoThumbnailService &s, QString video, QString target, std::stop_token token,
           std::optional<bool> &result) -> QCoro::Task<> {
            result = co_await s.writeThumbnail(video, target, QSize(300, 300), 70, token);
        }(service, item.video, thumbnail, stop.get_token(), written);
        EXPECT_FALSE(written.has_value()) << qPrintable(item.video); // never answered on the caller's stack
        // Requested after the call has started, so the stop meets a grab already begun.
        if (item.stopped)
            stop.request_stop();
        ASSERT_TRUE(waitUntil([&] { return written.has_value(); }, 4000)) << qPrintable(item.video);
        EXPECT_FALSE(*written);
        // The passes share this path, so a thumbnail left behind by one of them would show up
        // here.
        EXPECT_FALSE(QFile::exists(thumbnail));
        // An answer that took a while came while the loop turned (a missing file fails at once,
        // before the ticker is due).
        if (waited.elapsed() >= 20)
            EXPECT_GT(turns, 0) << qPrintable(item.video);
    }
}

} // namespace
