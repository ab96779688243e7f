/*
 * Joins a Qt media player to a video surface and a row of controls. Clicks and drags go to the
 * player, and the player's signals come back to set the slider, the time text and the play icon,
 * so the controls follow its real state. Starting playback, from the button or on opening a file,
 * first asks hasMediaBackend().
 */
#include "features/resources/video_view_section.h"

#include <QtCore/QUrl>
#include <QtGui/QKeyEvent>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioOutput>
#include <QtMultimedia/QMediaDevices>
#include <QtMultimedia/QMediaPlayer>
#include <QtMultimediaWidgets/QVideoWidget>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Minutes are not folded into hours and part seconds are dropped: 3725999 ms gives 3725 s, shown
// as "62:05".
QString clock(qint64 ms)
{
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

VideoViewSection::VideoViewSection(QWidget *parent)
    : QWidget(parent)
    , m_player(new QMediaPlayer(this))
    , m_audio(new QAudioOutput(this))
    , m_video(new QVideoWidget(this))
    , m_play(new QToolButton(this))
    , m_position(new QSlider(Qt::Horizontal, this))
    , m_volume(new QSlider(Qt::Horizontal, this))
    , m_time(new QLabel(this))
    , m_fullScreen(new QToolButton(this))
{
    setObjectName(QStringLiteral("VideoViewSection"));
    m_player->setAudioOutput(m_audio);
    m_player->setVideoOutput(m_video);
    m_video->setAspectRatioMode(Qt::KeepAspectRatio);
    m_video->setStyleSheet(QStringLiteral("background: black;"));
    m_video->setMinimumSize(320, 180);
    // In full screen the surface is a window of its own and gets the keys itself, so Escape has to
    // be caught there.
    m_video->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_video, 1);
    auto *controls = new QHBoxLayout;
    controls->setSpacing(8);
    m_play->setAccessibleName(QStringLiteral("play"));
    m_play->setFocusPolicy(Qt::StrongFocus);
    // Nothing to seek in until the player reports a duration.
    m_position->setRange(0, 0);
    m_position->setAccessibleName(QStringLiteral("position"));
    m_volume->setRange(0, 100);
    m_volume->setValue(100);
    m_volume->setFixedWidth(90);
    m_volume->setAccessibleName(QStringLiteral("volume"));
    m_fullScreen->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    m_fullScreen->setAccessibleName(QStringLiteral("full screen"));
    controls->addWidget(m_play);
    controls->addWidget(m_position, 1);
    controls->addWidget(m_time);
    auto *speaker = new QLabel(this);
    speaker->setPixmap(style()->standardIcon(QStyle::SP_MediaVolume).pixmap(16, 16));
    controls->addWidget(speaker);
    controls->addWidget(m_volume);
    controls->addWidget(m_fullScreen);
    layout->addLayout(controls);

    connect(m_play, &QToolButton::clicked, this, [this] {
        if (m_player->playbackState() == QMediaPlayer::PlayingState)
            m_player->pause();
        else if (hasMediaBackend())
            m_player->play();
    });
    // sliderMoved comes from a user's drag only, not from setValue(), so the player's own progress
    // does not seek it again. Slider units are milliseconds, as the player's are.
    connect(m_position, &QSlider::sliderMoved, m_player, &QMediaPlayer::setPosition);
    // The slider's 0 to 100 becomes the output's 0.0 to 1.0: 50 gives 0.5.
    connect(m_volume, &QSlider::valueChanged, this, [this](int value) { m_audio->setVolume(value / 100.0); });
    connect(m_fullScreen, &QToolButton::clicked, this, [this] { setFullScreen(!m_video->isFullScreen()); });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
        m_position->setRange(0, int(duration));
        refreshControls();
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        // While the user holds the handle, progress must not pull it away; the time text still
        // updates.
        if (!m_position->isSliderDown())
            m_position->setValue(int(position));
        refreshControls();
    });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &VideoViewSection::refreshControls);
    // Gives the button its icon and the label "0:00 / 0:00" before the first signal.
    refreshControls();
}

VideoViewSection::~VideoViewSection()
{
    // Stopped here, while the child widgets still exist, because the state change it can emit runs
    // refreshControls().
    m_player->stop();
}

bool VideoViewSection::hasMediaBackend()
{
    // Offscreen test runs have no sink to play into; a desktop session does.
    return qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("offscreen") &&
        !QMediaDevices::audioOutputs().isEmpty();
}

void VideoViewSection::open(const QString &originalFileName, const QString &path)
{
    // Only the stored name counts: with the same name, a different path is ignored and playback
    // goes on undisturbed.
    if (originalFileName == m_originalFileName)
        return;
    m_originalFileName = originalFileName;
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(path));
    // The source is set either way, so the play button can start it later if an output appears.
    if (hasMediaBackend())
        m_player->play();
}

void VideoViewSection::setMaximumVideoHeight(int height)
{
    // The cap stays at or above the minimum height of 180 set in the constructor: 100 gives 180,
    // 500 stays 500.
    m_video->setMaximumHeight(qMax(180, height));
}

void VideoViewSection::refreshControls()
{
    const bool playing = m_player->playbackState() == QMediaPlayer::PlayingState;
    // The icon shows what a click will do, so paused and stopped both show play.
    m_play->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    m_time->setText(clock(m_player->position()) + QStringLiteral(" / ") + clock(m_player->duration()));
}

void VideoViewSection::setFullScreen(bool fullScreen)
{
    if (fullScreen == m_video->isFullScreen())
        return;
    m_video->setFullScreen(fullScreen);
    // Without the focus, key presses might not reach the surface and the filter would miss Escape.
    if (fullScreen)
        m_video->setFocus();
}

bool VideoViewSection::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_video && event->type() == QEvent::KeyPress && m_video->isFullScreen()) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            setFullScreen(false);
            // Consumed, so the same Escape does not also act on the widgets around the video.
            // Outside full screen it passes on as usual.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
