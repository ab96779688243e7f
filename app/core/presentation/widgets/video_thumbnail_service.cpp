/*
 * Makes JPEG thumbnails by playing videos on one background thread. writeThumbnail() packs a
 * request into a Job, queues it to the GrabWorker on that thread and awaits the future of the
 * job's Outcome. The worker gives each job it starts a FrameGrabber, writes the first frame it
 * delivers and completes the Outcome, which is the one object both sides use. When the application
 * ends, shutDown() stops the thread, and requests still open complete with false.
 */
#include "core/presentation/widgets/video_thumbnail_service.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QPromise>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtMultimedia/QMediaPlayer>
#include <QtMultimedia/QVideoFrame>
#include <QtMultimedia/QVideoSink>
#include <qcoro/qcorofuture.h>

#include <atomic>
#include <deque>

namespace {
// Counted from FrameGrabber::start(), so time spent waiting in the queue does not use it up.
constexpr int frameTimeoutMs = 5000;
// A stop or an expired time limit is noticed at the next tick, so up to about this much late.
constexpr int stopPollMs = 50;
constexpr int maxRunningGrabs = 2;

// The answer of one request: completed exactly once, with false when the request is dropped
// unanswered (the grab thread ended first).
class Outcome
{
public:
    Outcome() { m_promise.start(); }
    ~Outcome() { complete(false); }
    Outcome(const Outcome &) = delete;
    Outcome &operator=(const Outcome &) = delete;

    QFuture<bool> future() { return m_promise.future(); }
    void complete(bool written)
    {
        // The exchange lets just the first caller through. After a normal answer the destructor
        // calls in again with false, and a second addResult() and finish() must not follow.
        if (m_done.exchange(true))
            return;
        m_promise.addResult(written);
        m_promise.finish();
    }

private:
    QPromise<bool> m_promise;
    std::atomic_bool m_done = false;
};

struct Job
{
    QString videoPath;
    QString thumbnailPath;
    QSize maxSize;
    int quality = 0;
    std::stop_token stop;
    std::shared_ptr<Outcome> outcome;
};

// Shrinks but never enlarges: with a 320 by 320 limit, 1920 by 1080 becomes 320 by 180, while 200
// by 100 is saved as it is. The result is false when the file cannot be written.
bool writeFrame(const QImage &frame, const Job &job)
{
    const QImage scaled = frame.size().boundedTo(job.maxSize) == frame.size()
        ? frame
        : frame.scaled(job.maxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return scaled.save(job.thumbnailPath, "JPEG", job.quality);
}

// Plays a video silently until its first frame arrives, it fails, times out or is no longer wanted.
class FrameGrabber : public QObject
{
    Q_OBJECT

public:
    FrameGrabber(QString videoPath, std::stop_token stop, QObject *parent)
        : QObject(parent)
        , m_videoPath(std::move(videoPath))
        , m_stop(std::move(stop))
        , m_player(new QMediaPlayer(this))
        , m_sink(new QVideoSink(this))
        , m_poll(new QTimer(this))
    {
        m_player->setVideoSink(m_sink);
        connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            // An invalid frame carries no picture, so it is passed over and the grab keeps
            // waiting.
            if (frame.isValid())
                finish(frame.toImage());
        });
        connect(m_player, &QMediaPlayer::errorOccurred, this, [this] { finish(QImage()); });
        m_poll->setInterval(stopPollMs);
        connect(m_poll, &QTimer::timeout, this, [this] {
            if (m_stop.stop_requested() || m_clock.hasExpired(frameTimeoutMs))
                finish(QImage());
        });
    }

    // Separate from construction so that a failure reported at once still reaches the listener.
    void start()
    {
        // The clock and the poll run before the source is set, so a video that never answers still
        // times out. setSource() may report an error at once; finish() has then already stopped
        // the player, and play() must not start it again.
        m_clock.start();
        m_poll->start();
        m_player->setSource(QUrl::fromLocalFile(m_videoPath));
        if (!m_done)
            m_player->play();
    }

Q_SIGNALS:
    void finished(const QImage &image);

private:
    void finish(const QImage &image)
    {
        if (m_done)
            return;
        // Set before stop(), because stopping the player can raise further frame or error signals
        // that lead back here. This way finished() is emitted once per grabber, with a null image
        // for an error, a stop or a timeout.
        m_done = true;
        m_poll->stop();
        m_player->stop();
        Q_EMIT finished(image);
    }

    QString m_videoPath;
    std::stop_token m_stop;
    QMediaPlayer *m_player;
    QVideoSink *m_sink;
    QTimer *m_poll;
    QElapsedTimer m_clock;
    bool m_done = false;
};

// Lives on the grab thread: runs a few grabs at a time and queues the rest.
class GrabWorker : public QObject
{
public:
    ~GrabWorker() override
    {
        for (const Job &job : m_queue)
            job.outcome->complete(false);
        for (const Job &job : std::as_const(m_running))
            job.outcome->complete(false);
    }

    void add(Job job)
    {
        m_queue.push_back(std::move(job));
        startNext();
    }

private:
    // Runs after each add() and each finished grab, which is what keeps the queue moving. Jobs
    // already stopped or without a regular file are answered here and take no slot.
    void startNext()
    {
        while (m_running.size() < maxRunningGrabs && !m_queue.empty()) {
            Job job = std::move(m_queue.front());
            m_queue.pop_front();
            if (job.stop.stop_requested() || !QFileInfo(job.videoPath).isFile()) {
                job.outcome->complete(false);
                continue;
            }
            auto *grabber = new FrameGrabber(job.videoPath, job.stop, this);
            // The job is registered and the signal connected before start(), since a grab can fail
            // inside start() and the handler then takes its entry at once. The loop reads the size
            // afresh on each turn, so such a nested finish is counted correctly.
            m_running.insert(grabber, job);
            connect(grabber, &FrameGrabber::finished, this, [this, grabber](const QImage &frame) {
                const Job done = m_running.take(grabber);
                // The grabber is still inside its own signal here, so it is deleted later, from
                // the event loop.
                grabber->deleteLater();
                // Checked left to right: without a frame, or after a stop, no file is written.
                done.outcome->complete(!frame.isNull() && !done.stop.stop_requested() &&
                                       writeFrame(frame, done));
                startNext();
            });
            grabber->start();
        }
    }

    std::deque<Job> m_queue;
    QHash<FrameGrabber *, Job> m_running;
};

// The thread of the media players, started on first use and ended with the application.
class GrabThread
{
public:
    static GrabThread *instance()
    {
        static GrabThread *thread = [] {
            auto *created = new GrabThread;
            qAddPostRoutine(&GrabThread::shutDown);
            return created;
        }();
        // After shutDown() the static pointer still holds the deleted object's address; the live()
        // flag is what keeps it from being handed out.
        return live() ? thread : nullptr;
    }

    void submit(Job job)
    {
        // Queued to the worker's thread, so the queue and the running grabs are touched there
        // alone and need no lock. If the thread ends before the call is delivered, the job is
        // destroyed with it, and its Outcome answers false.
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker, job = std::move(job)]() mutable { worker->add(std::move(job)); },
            Qt::QueuedConnection);
    }

private:
    GrabThread()
        : m_worker(new GrabWorker)
    {
        m_thread.setObjectName(QStringLiteral("video thumbnails"));
        // The worker has no parent, because Qt does not move an object that has one to another
        // thread.
        m_worker->moveToThread(&m_thread);
        // Deferred deletes are still handled as the thread finishes, so the worker and its players
        // are destroyed on the thread they live on.
        QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        m_thread.start();
        live() = true;
    }

    static bool &live()
    {
        static bool running = false;
        return running;
    }

    // Unanswered requests complete with false as the worker goes.
    static void shutDown()
    {
        GrabThread *thread = instance();
        if (!thread)
            return;
        // The order matters: first no new job is accepted, then the event loop is asked to end,
        // and wait() returns once the worker is gone. Deleting a QThread that still runs would
        // abort the program.
        live() = false;
        thread->m_thread.quit();
        thread->m_thread.wait();
        delete thread;
    }

    QThread m_thread;
    GrabWorker *m_worker;
};
} // namespace

QCoro::Task<bool> MediaVideoThumbnailService::writeThumbnail(QString videoPath, QString thumbnailPath,
                                                             QSize maxSize, int quality, std::stop_token stop)
{
    GrabThread *thread = GrabThread::instance();
    if (!thread || stop.stop_requested())
        co_return false;
    auto outcome = std::make_shared<Outcome>();
    // The future is taken before the Outcome is moved into the job. Afterwards this coroutine
    // holds no reference to it, so dropping the job is enough to complete the wait.
    QFuture<bool> future = outcome->future();
    thread->submit(Job { std::move(videoPath), std::move(thumbnailPath), maxSize, quality, std::move(stop),
                         std::move(outcome) });
    co_return co_await future;
}

#include "video_thumbnail_service.moc"
