/*
 * Runs one recording as a sequence of events and publishes title, duration, level stream and
 * errors as states. The recorder is created on demand and shared by the handlers, and a one-second
 * ticker feeds updateDuration back through the same event queue. Handlers suspend at recorder
 * calls, during which the bloc may be destroyed or the recorder released, so startRecord(),
 * saveRecord() and discardRecording() check a QPointer to themselves before going on.
 */
#include "features/audio_recorder/audio_recorder_bloc.h"

#include "features/shared/timer/timing_formatter.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>

namespace {

constexpr int levelIntervalMs = 200;
// Has to stay one second, because each tick adds exactly 1 to m_seconds.
constexpr int tickMs = 1000;

} // namespace

AudioRecorderBloc::AudioRecorderBloc(AudioRecorderDependencies services, SaveCallback onSaved,
                                     QObject *parent)
    : Bloc(AudioRecorderState {}, parent)
    , m_services(std::move(services))
    , m_onSaved(std::move(onSaved))
{ }

AudioRecorderBloc::~AudioRecorderBloc()
{
    shutDown();
}

QString AudioRecorderBloc::fileNameAt(const QDateTime &start)
{
    // QDateTime::toString formats with the C locale: the digits are ASCII in every language.
    return start.toString(QStringLiteral("ddMMyyyyHHmmss")) + QStringLiteral(".wav");
}

bool AudioRecorderBloc::isTicking() const
{
    return m_ticker && m_ticker->isActive();
}

// May be called repeatedly: the second call finds no recorder. deleteLater() is needed because
// fail() gets here from a signal of the recorder itself.
void AudioRecorderBloc::shutDown()
{
    stopTicker();
    if (m_recorder) {
        m_recorder->release();
        m_recorder->deleteLater();
        m_recorder = nullptr;
    }
}

QCoro::Task<> AudioRecorderBloc::discardRecording()
{
    QPointer<AudioRecorderBloc> self(this);
    stopTicker();
    std::optional<QString> path;
    // Uses the member, not recorder(), so that cancelling does not create a recorder just to stop
    // it.
    if (m_recorder)
        path = co_await m_recorder->stop();
    // Needs nothing from the bloc, so the file is removed even if the bloc went away during the
    // wait.
    if (path && !path->isEmpty())
        QFile::remove(*path);
    if (self)
        shutDown();
}

// Creates the recorder at first need and connects its errors once. Returns null without a factory
// or when the factory yields none.
AudioRecorder *AudioRecorderBloc::recorder()
{
    if (!m_recorder && m_services.makeRecorder) {
        m_recorder = m_services.makeRecorder(this);
        if (m_recorder)
            connect(m_recorder, &AudioRecorder::errorOccurred, this, &AudioRecorderBloc::fail);
    }
    return m_recorder;
}

QCoro::Task<> AudioRecorderBloc::onEvent(AudioRecorderEvent event)
{
    switch (event) {
    case AudioRecorderEvent::startRecord:
        co_await startRecord();
        break;
    case AudioRecorderEvent::updateDuration: {
        ++m_seconds;
        AudioRecorderState next = state();
        next.durationTitle = TimingFormatter().format(m_seconds);
        emit(next);
        break;
    }
    case AudioRecorderEvent::stopRecord: {
        if (AudioRecorder *r = recorder())
            co_await r->pause();
        stopTicker();
        AudioRecorderState next = state();
        next.isPaused = true;
        emit(next);
        break;
    }
    case AudioRecorderEvent::continueRecord: {
        if (AudioRecorder *r = recorder())
            co_await r->resume();
        // Started after the recorder has resumed, so the wait is not counted as recorded time.
        startTicker();
        AudioRecorderState next = state();
        next.isPaused = false;
        emit(next);
        break;
    }
    case AudioRecorderEvent::saveRecord:
        co_await saveRecord();
        break;
    }
}

QCoro::Task<> AudioRecorderBloc::startRecord()
{
    QPointer<AudioRecorderBloc> self(this);
    AudioRecorder *r = recorder();
    if (!r || (co_await r->listInputDevices()).isEmpty() || !self)
        co_return;
    if (!co_await r->hasPermission() || !self)
        co_return;
    const QString first = fileNameAt(m_services.now());
    QString name = first;
    QString path = co_await m_services.filePath(name);
    // A name already taken (two notes in one second) gets the store's next free variant.
    for (int n = 2; n <= 100 && self && QFileInfo::exists(path); ++n) {
        // Built from the first name, so suffixes do not pile up: chopping the 4 characters of
        // ".wav" turns "x.wav" into "x (2).wav", then "x (3).wav".
        name = first.chopped(4) + QStringLiteral(" (%1).wav").arg(n);
        path = co_await m_services.filePath(name);
    }
    if (!self || !m_recorder)
        co_return;
    // The title goes out before the start; saveRecord() later takes the file name from it.
    AudioRecorderState titled = state();
    titled.recordTitle = name;
    emit(titled);
    co_await m_recorder->start(AudioRecorderConfig {}, path);
    if (!self || !m_recorder)
        co_return;
    AudioLevelStream *stream = m_recorder->onAmplitudeChanged(levelIntervalMs);
    startTicker();
    // The state is read afresh after the wait, so changes made meanwhile are kept.
    AudioRecorderState streaming = state();
    streaming.amplitudeStream = stream;
    emit(streaming);
}

// Stops the ticker first, which fixes the duration, and waits for stop() before handing over the
// file. The path stays empty if nothing was recorded.
QCoro::Task<> AudioRecorderBloc::saveRecord()
{
    QPointer<AudioRecorderBloc> self(this);
    stopTicker();
    std::optional<QString> path;
    if (m_recorder)
        path = co_await m_recorder->stop();
    if (!self)
        co_return;
    PlatformFileData file;
    file.fileName = state().recordTitle;
    file.path = path;
    if (m_onSaved)
        m_onSaved(std::move(file), m_seconds);
}

void AudioRecorderBloc::startTicker()
{
    // One timer is reused across pauses; a new one each time would connect the tick again.
    if (!m_ticker) {
        m_ticker = new QTimer(this);
        m_ticker->setInterval(tickMs);
        connect(m_ticker, &QTimer::timeout, this, [this] { add(AudioRecorderEvent::updateDuration); });
    }
    m_ticker->start();
}

void AudioRecorderBloc::stopTicker()
{
    if (m_ticker)
        m_ticker->stop();
}

// Releases the recorder before emitting, so listeners learn of the error when the recording is
// already over.
void AudioRecorderBloc::fail(const QString &message)
{
    shutDown();
    AudioRecorderState next = state();
    next.error = message.isEmpty() ? QStringLiteral("The recording failed") : message;
    emit(next);
}
