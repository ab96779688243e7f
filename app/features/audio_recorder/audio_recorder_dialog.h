#pragma once

#include "core/domain/file_storage/platform_file_data.h"
#include "features/audio_recorder/audio_recorder_bloc.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class Audiowave;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The recorder's dialog: title, level wave, elapsed time, pause/resume, cancel and save. Save
// waits for the recorder to finish the file, then closes with it; cancel and Escape ask first and
// close without a file.
class AudioRecorderDialog : public QWidget
{
    Q_OBJECT

public:
    explicit AudioRecorderDialog(AudioRecorderBloc *bloc, QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(450, 380); }

    // What the buttons do; public for keyboard-free tests.
    void requestCancel();
    void requestSave();
    void togglePause();

    QPushButton *mainButton() const { return m_mainButton; }
    Audiowave *wave() const { return m_wave; }

Q_SIGNALS:
    // The dialog is done: with the saved recording, or none.
    void finished(std::optional<PlatformFileData> file);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void render(const AudioRecorderState &state);
    void finish(std::optional<PlatformFileData> file);

    QPointer<AudioRecorderBloc> m_bloc;
    QLabel *m_title;
    QWidget *m_waveBox;
    QVBoxLayout *m_waveLayout;
    Audiowave *m_wave = nullptr;
    QLabel *m_duration;
    QPushButton *m_mainButton;
    QPushButton *m_cancelButton;
    QPushButton *m_saveButton;
    bool m_done = false;
    bool m_asking = false;
};

// Opens the recorder over `context` and completes with the saved recording, or none when the
// user cancelled, there is no microphone (after telling the user) or the recording failed.
QCoro::Task<std::optional<PlatformFileData>> showAudioRecorderDialog(QWidget *context,
                                                                     AudioRecorderDependencies services);
