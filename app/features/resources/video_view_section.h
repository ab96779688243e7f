#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QLabel;
class QMediaPlayer;
class QAudioOutput;
class QSlider;
class QToolButton;
class QVideoWidget;

// The player of the viewer's video section: one media player with its video surface and our own
// controls (play/pause, position, volume, full screen), kept while the viewer shows videos one
// after another, so stepping from video to video reuses it. A new file starts playing at once;
// the same file (a rename) keeps playing. Full screen is the video surface's own; Escape leaves it.
class VideoViewSection : public QWidget
{
    Q_OBJECT

public:
    explicit VideoViewSection(QWidget *parent = nullptr);
    ~VideoViewSection() override;

    // Opens `path` unless it is the file open already (compared by stored name).
    void open(const QString &originalFileName, const QString &path);
    void setMaximumVideoHeight(int height);

    QMediaPlayer *player() const { return m_player; }
    QVideoWidget *videoWidget() const { return m_video; }
    QString originalFileName() const { return m_originalFileName; }
    QToolButton *playButton() const { return m_play; }
    QToolButton *fullScreenButton() const { return m_fullScreen; }

    // Whether a media back end can play here; without one the section shows the surface but does
    // not start playback.
    static bool hasMediaBackend();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshControls();
    void setFullScreen(bool fullScreen);

    QMediaPlayer *m_player;
    QAudioOutput *m_audio;
    QVideoWidget *m_video;
    QToolButton *m_play;
    QSlider *m_position;
    QSlider *m_volume;
    QLabel *m_time;
    QToolButton *m_fullScreen;
    QString m_originalFileName;
};
