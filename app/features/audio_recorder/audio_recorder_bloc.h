#pragma once

#include "core/common/clock.h"
#include "core/domain/file_storage/platform_file_data.h"
#include "core/presentation/bloc/bloc.h"
#include "features/audio_recorder/audio_recorder.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>

#include <functional>

class QTimer;

struct AudioRecorderState
{
    QString recordTitle;
    QString durationTitle = QStringLiteral("00:00:00");
    QPointer<AudioLevelStream> amplitudeStream;
    bool isPaused = false;
    // A failure of the running recording; the recording has ended.
    std::optional<QString> error;

    bool operator==(const AudioRecorderState &other) const
    {
        return recordTitle == other.recordTitle && durationTitle == other.durationTitle &&
            amplitudeStream == other.amplitudeStream && isPaused == other.isPaused && error == other.error;
    }
};

enum class AudioRecorderEvent { startRecord, continueRecord, stopRecord, saveRecord, updateDuration };

// What the recorder reads from the shell.
struct AudioRecorderDependencies
{
    std::function<AudioRecorder *(QObject *parent)> makeRecorder;
    // The path in the attachment store for a file name.
    std::function<QCoro::Task<QString>(QString name)> filePath;
    std::function<QDateTime()> now = [] { return Clock::now(); };
};

// The recording of one audio note: starts, pauses, resumes and saves it, and counts the seconds
// shown. `stopRecord` pauses; the recording ends with `saveRecord` or when the holder closes.
class AudioRecorderBloc : public Bloc<AudioRecorderEvent, AudioRecorderState>
{
    Q_OBJECT

public:
    using SaveCallback = std::function<void(PlatformFileData file, int seconds)>;

    AudioRecorderBloc(AudioRecorderDependencies services, SaveCallback onSaved, QObject *parent = nullptr);
    ~AudioRecorderBloc() override;

    // The name of a recording started at `start`: "ddMMyyyyHHmmss.wav", ASCII digits always.
    static QString fileNameAt(const QDateTime &start);

    void setSaveCallback(SaveCallback onSaved) { m_onSaved = std::move(onSaved); }
    bool isTicking() const;
    int elapsedSeconds() const { return m_seconds; }
    // Stops the ticker and releases the recorder; called when the dialog closes.
    void shutDown();
    // Ends a cancelled recording and removes its file.
    QCoro::Task<> discardRecording();

protected:
    QCoro::Task<> onEvent(AudioRecorderEvent event) override;

private:
    AudioRecorder *recorder();
    QCoro::Task<> startRecord();
    QCoro::Task<> saveRecord();
    void startTicker();
    void stopTicker();
    void fail(const QString &message);

    AudioRecorderDependencies m_services;
    SaveCallback m_onSaved;
    QPointer<AudioRecorder> m_recorder;
    QTimer *m_ticker = nullptr;
    int m_seconds = 0;
};
