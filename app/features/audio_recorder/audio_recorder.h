#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

// How every audio note is recorded.
struct AudioRecorderConfig
{
    int bitRate = 128000;
    int sampleRate = 44100;
    int numChannels = 2;
    bool autoGain = false;
    bool echoCancel = false;
    bool noiseSuppress = false;
};

// Input level samples of a running recording, in dBFS (0 at full scale, negative below).
class AudioLevelStream : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void sample(double decibels);
};

// The platform's audio recorder as the recorder dialog uses it. `errorOccurred` reports a failure
// of a running recording (the device went away, the file cannot be written).
class AudioRecorder : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QCoro::Task<QStringList> listInputDevices() = 0;
    virtual QCoro::Task<bool> hasPermission() = 0;
    // Starts writing a WAV file at `path`.
    virtual QCoro::Task<> start(AudioRecorderConfig config, QString path) = 0;
    virtual QCoro::Task<> pause() = 0;
    virtual QCoro::Task<> resume() = 0;
    // The path of the written file, or none when nothing was being recorded.
    virtual QCoro::Task<std::optional<QString>> stop() = 0;
    // Level samples every `intervalMs` while recording; owned by the recorder.
    virtual AudioLevelStream *onAmplitudeChanged(int intervalMs) = 0;
    virtual void release() = 0;

Q_SIGNALS:
    void errorOccurred(const QString &message);
};
