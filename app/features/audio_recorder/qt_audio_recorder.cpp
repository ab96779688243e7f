/*
 * Records the default microphone to a WAV file while a second capture of the same device measures
 * its level. Incoming level data raises a stored peak; a timer emits that peak on the stream and
 * resets it to silence, so a sample is the loudest moment of its interval. Pausing and resuming
 * act on both captures. Starting goes through the release step, which stops the timer, so the
 * level stream has to be requested after the start for samples to flow.
 */
#include "features/audio_recorder/qt_audio_recorder.h"

#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtCore/QtEndian>
#include <QtMultimedia/QAudioInput>
#include <QtMultimedia/QAudioSource>
#include <QtMultimedia/QMediaCaptureSession>
#include <QtMultimedia/QMediaDevices>
#include <QtMultimedia/QMediaFormat>
#include <QtMultimedia/QMediaRecorder>
#include <qcoro/qcorosignal.h>

#include <chrono>
#include <cmath>

namespace {

constexpr double silenceDecibels = -160.0;

} // namespace

QtAudioRecorder::QtAudioRecorder(QObject *parent)
    : AudioRecorder(parent)
{ }

QtAudioRecorder::~QtAudioRecorder()
{
    release();
}

QCoro::Task<QStringList> QtAudioRecorder::listInputDevices()
{
    QStringList names;
    for (const QAudioDevice &device : QMediaDevices::audioInputs())
        names.append(device.description());
    co_return names;
}

QCoro::Task<bool> QtAudioRecorder::hasPermission()
{
    co_return true;
}

// Drops any earlier recording first, so one instance holds one recording at a time. It completes
// without waiting for the recorder to report that it is running; later failures arrive through
// errorOccurred.
QCoro::Task<> QtAudioRecorder::start(AudioRecorderConfig config, QString path)
{
    release();
    m_device = QMediaDevices::defaultAudioInput();
    m_path = path;
    m_session = new QMediaCaptureSession(this);
    m_input = new QAudioInput(m_device, this);
    m_recorder = new QMediaRecorder(this);
    m_session->setAudioInput(m_input);
    m_session->setRecorder(m_recorder);
    QMediaFormat format(QMediaFormat::Wave);
    format.setAudioCodec(QMediaFormat::AudioCodec::Wave);
    m_recorder->setMediaFormat(format);
    m_recorder->setAudioBitRate(config.bitRate);
    m_recorder->setAudioSampleRate(config.sampleRate);
    m_recorder->setAudioChannelCount(config.numChannels);
    m_recorder->setOutputLocation(QUrl::fromLocalFile(path));
    connect(m_recorder, &QMediaRecorder::errorOccurred, this,
            [this](QMediaRecorder::Error, const QString &message) { Q_EMIT errorOccurred(message); });
    m_recorder->record();
    startLevels();
    co_return;
}

QCoro::Task<> QtAudioRecorder::pause()
{
    if (m_recorder && m_recorder->recorderState() == QMediaRecorder::RecordingState)
        m_recorder->pause();
    if (m_levelSource)
        m_levelSource->suspend();
    co_return;
}

QCoro::Task<> QtAudioRecorder::resume()
{
    // Only a paused recorder is continued: record() on a stopped one would begin a new recording.
    if (m_recorder && m_recorder->recorderState() == QMediaRecorder::PausedState)
        m_recorder->record();
    if (m_levelSource)
        m_levelSource->resume();
    co_return;
}

// Ends the level capture in any case, then completes with the file's path, or with none when
// nothing was being recorded. The recorder objects stay in place until release. If five seconds
// pass without a state change, the wait ends and the path is returned all the same.
QCoro::Task<std::optional<QString>> QtAudioRecorder::stop()
{
    stopLevels();
    if (!m_recorder || m_recorder->recorderState() == QMediaRecorder::StoppedState)
        co_return std::nullopt;
    // A release during the wait deletes the recorder. The guarded pointer then turns null, and the
    // coroutine ends with none before it touches a member again.
    QPointer<QMediaRecorder> recorder(m_recorder);
    recorder->stop();
    // The file is complete once the recorder reports that it has stopped.
    while (recorder && recorder->recorderState() != QMediaRecorder::StoppedState) {
        const auto changed =
            co_await qCoro(recorder.data(), &QMediaRecorder::recorderStateChanged, std::chrono::seconds(5));
        if (!changed)
            break;
    }
    if (!recorder)
        co_return std::nullopt;
    // The recorder may have written to another location than the requested one, so its own report
    // comes first and the requested path is the fallback.
    const QUrl actual = recorder->actualLocation();
    co_return actual.isLocalFile() ? actual.toLocalFile() : m_path;
}

// Creates the stream and timer once; a further call returns the same stream and restarts the timer
// with the new interval.
AudioLevelStream *QtAudioRecorder::onAmplitudeChanged(int intervalMs)
{
    if (!m_stream)
        m_stream = new AudioLevelStream(this);
    if (!m_levelTimer) {
        m_levelTimer = new QTimer(this);
        connect(m_levelTimer, &QTimer::timeout, this, [this] {
            // While paused nothing is emitted, so the wave stands still instead of filling up with
            // silence.
            if (m_levelSource && m_levelSource->state() == QAudio::SuspendedState)
                return;
            Q_EMIT m_stream->sample(m_peak);
            m_peak = silenceDecibels;
        });
    }
    m_levelTimer->start(intervalMs);
    return m_stream;
}

// Can be called repeatedly, since the pointers are cleared after deletion. The recorder goes
// before the session and the input it works with. The stream and the timer survive, so listeners
// stay connected across recordings.
void QtAudioRecorder::release()
{
    stopLevels();
    if (m_recorder && m_recorder->recorderState() != QMediaRecorder::StoppedState)
        m_recorder->stop();
    delete m_recorder;
    m_recorder = nullptr;
    delete m_session;
    m_session = nullptr;
    delete m_input;
    m_input = nullptr;
}

// Interleaved channels are read as one series, so the loudest channel decides; an odd last byte is
// ignored. A peak of 16384 is half of full scale and gives about -6 dB, and 32768 gives 0.
// Widening to int before taking the magnitude keeps -32768 from overflowing.
double QtAudioRecorder::peakDecibels(const QByteArray &pcm16)
{
    int peak = 0;
    const auto *data = reinterpret_cast<const uchar *>(pcm16.constData());
    for (qsizetype i = 0; i + 1 < pcm16.size(); i += 2)
        peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(data + i))));
    if (peak == 0)
        return silenceDecibels;
    return std::max(silenceDecibels, 20.0 * std::log10(double(peak) / 32768.0));
}

void QtAudioRecorder::startLevels()
{
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!m_device.isFormatSupported(format))
        format = m_device.preferredFormat();
    if (format.sampleFormat() != QAudioFormat::Int16)
        return; // no levels for formats the peak reader does not read; the recording goes on
    m_levelSource = new QAudioSource(m_device, format, this);
    m_levelDevice = m_levelSource->start();
    if (!m_levelDevice)
        return;
    connect(m_levelDevice, &QIODevice::readyRead, this, [this] {
        // Several reads may fall between two timer ticks, so the louder value is kept rather than
        // the latest.
        if (m_levelDevice)
            m_peak = std::max(m_peak, peakDecibels(m_levelDevice->readAll()));
    });
}

void QtAudioRecorder::stopLevels()
{
    if (m_levelTimer)
        m_levelTimer->stop();
    if (m_levelSource) {
        m_levelSource->stop();
        delete m_levelSource;
        m_levelSource = nullptr;
    }
}
