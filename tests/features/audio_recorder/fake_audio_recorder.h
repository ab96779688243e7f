/*
 * Answers the recorder interface at once, without suspending, from plain public fields. A test
 * sets devices and permitted before the code under test asks, then reads calls, started and
 * interval afterwards. The path given to start() is held until stop() hands it out, and levels or
 * errors are emitted by the test itself.
 */
#pragma once

#include "features/audio_recorder/audio_recorder.h"

#include <QtCore/QFile>

// A recorder without a device: writes a placeholder file at the start and records the calls.
class FakeAudioRecorder : public AudioRecorder
{
public:
    explicit FakeAudioRecorder(QStringList devices, QObject *parent = nullptr)
        : AudioRecorder(parent)
        , devices(std::move(devices))
    { }

    QCoro::Task<QStringList> listInputDevices() override { co_return devices; }
    QCoro::Task<bool> hasPermission() override { co_return permitted; }
    QCoro::Task<> start(AudioRecorderConfig config, QString path) override
    {
        calls.append(QStringLiteral("start"));
        started = config;
        m_path = path;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("RIFF");
        co_return;
    }
    QCoro::Task<> pause() override
    {
        calls.append(QStringLiteral("pause"));
        co_return;
    }
    QCoro::Task<> resume() override
    {
        calls.append(QStringLiteral("resume"));
        co_return;
    }
    QCoro::Task<std::optional<QString>> stop() override
    {
        calls.append(QStringLiteral("stop"));
        if (m_path.isEmpty())
            co_return std::nullopt;
        // Returning the path also empties it, so a second stop() without a new start() gives
        // nothing.
        co_return std::exchange(m_path, QString());
    }
    AudioLevelStream *onAmplitudeChanged(int intervalMs) override
    {
        interval = intervalMs;
        // Created on the first request and owned by the recorder; later requests return the same
        // stream. Until then it is null, and a test must not emit on it.
        if (!stream)
            stream = new AudioLevelStream(this);
        return stream;
    }
    void release() override { calls.append(QStringLiteral("release")); }

    QStringList devices;
    bool permitted = true;
    QStringList calls;
    std::optional<AudioRecorderConfig> started;
    int interval = 0;
    AudioLevelStream *stream = nullptr;

private:
    QString m_path;
};
