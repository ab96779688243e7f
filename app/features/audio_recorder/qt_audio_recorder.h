#pragma once

#include "features/audio_recorder/audio_recorder.h"

#include <QtCore/QPointer>
#include <QtMultimedia/QAudioDevice>

class QAudioInput;
class QAudioSource;
class QIODevice;
class QMediaCaptureSession;
class QMediaRecorder;
class QTimer;

// The recorder on Qt Multimedia: a capture session writes the WAV file; since the media recorder
// reports no levels, an audio source on the same input measures the peak level for the stream.
class QtAudioRecorder : public AudioRecorder
{
    Q_OBJECT

public:
    explicit QtAudioRecorder(QObject *parent = nullptr);
    ~QtAudioRecorder() override;

    QCoro::Task<QStringList> listInputDevices() override;
    // The desktop has no permission query for the microphone: recording is permitted.
    QCoro::Task<bool> hasPermission() override;
    QCoro::Task<> start(AudioRecorderConfig config, QString path) override;
    QCoro::Task<> pause() override;
    QCoro::Task<> resume() override;
    QCoro::Task<std::optional<QString>> stop() override;
    AudioLevelStream *onAmplitudeChanged(int intervalMs) override;
    void release() override;

    // The peak of 16-bit little-endian samples in dBFS; -160 for silence or no data.
    static double peakDecibels(const QByteArray &pcm16);

private:
    void startLevels();
    void stopLevels();

    QMediaCaptureSession *m_session = nullptr;
    QAudioInput *m_input = nullptr;
    QMediaRecorder *m_recorder = nullptr;
    QAudioSource *m_levelSource = nullptr;
    QPointer<QIODevice> m_levelDevice;
    QTimer *m_levelTimer = nullptr;
    AudioLevelStream *m_stream = nullptr;
    QAudioDevice m_device;
    QString m_path;
    double m_peak = -160.0;
};
