/*
 * Checks for a microphone, shows the recorder in a modal overlay and returns the recorded file, or
 * none. showAudioRecorderDialog() creates the route, the bloc and the dialog, then waits for the
 * route to close. The dialog turns buttons and Escape into bloc events and draws the bloc's
 * states. Saving, failing and cancelling all end in one finished() signal, guarded by m_done, and
 * that signal stores the result and closes the route.
 */
#include "features/audio_recorder/audio_recorder_dialog.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/audio_recorder/audiowave.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <qcoro/qcorosignal.h>

namespace {

// The disabled background is the same colour at half opacity: the name loses its "#" and gets the
// alpha in front, so "#ff2d55" becomes "#80ff2d55".
QString buttonStyle(const QColor &background, const QColor &text, const QColor &accent)
{
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px;"
                          " padding: 8px 16px; font-weight: 600; }"
                          "QPushButton:focus { border: 2px solid %3; }"
                          "QPushButton:disabled { background: #80%4; }")
        .arg(background.name(), text.name(), accent.name(), background.name().mid(1));
}

} // namespace

// The bloc must not be null here, although later methods allow for its having gone.
AudioRecorderDialog::AudioRecorderDialog(AudioRecorderBloc *bloc, QWidget *parent)
    : QWidget(parent)
    , m_bloc(bloc)
    , m_title(new QLabel(this))
    , m_waveBox(new QWidget(this))
    , m_waveLayout(new QVBoxLayout(m_waveBox))
    , m_duration(new QLabel(this))
    , m_mainButton(new QPushButton(this))
    , m_cancelButton(new QPushButton(translate(QStringLiteral("cancel_title")), this))
    , m_saveButton(new QPushButton(translate(QStringLiteral("save_title")), this))
{
    setFixedSize(450, 380);
    // Lets the dialog itself take the focus, so Escape still reaches keyPressEvent() when no
    // button has it.
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_title);
    m_waveBox->setFixedHeight(100);
    m_waveLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_waveBox);
    QFont durationFont = m_duration->font();
    durationFont.setBold(true);
    durationFont.setPointSizeF(durationFont.pointSizeF() * 2.6);
    durationFont.setStyleHint(QFont::Monospace);
    m_duration->setFont(durationFont);
    m_duration->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_duration);
    m_mainButton->setMinimumHeight(44);
    layout->addWidget(m_mainButton);
    auto *row = new QHBoxLayout;
    row->addWidget(m_cancelButton);
    row->addStretch();
    row->addWidget(m_saveButton);
    layout->addLayout(row);
    setTabOrder(m_mainButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_saveButton);
    ThemeHolder::follow(this, [this] {
        const QColor accent = ui::appColors(this).accentColor;
        m_mainButton->setStyleSheet(buttonStyle(QColor(0xFF, 0x2D, 0x55), Qt::white, accent));
        m_cancelButton->setStyleSheet(buttonStyle(QColor(0x8E, 0x8E, 0x93), Qt::white, accent));
        m_saveButton->setStyleSheet(buttonStyle(accent, Qt::white, accent));
    });

    // The callback is stored in the bloc, so it holds the dialog weakly. It replaces whatever
    // callback the bloc was built with.
    QPointer<AudioRecorderDialog> self(this);
    m_bloc->setSaveCallback([self](PlatformFileData file, int) {
        if (self)
            self->finish(std::move(file));
    });
    connect(m_mainButton, &QPushButton::clicked, this, &AudioRecorderDialog::togglePause);
    connect(m_cancelButton, &QPushButton::clicked, this, &AudioRecorderDialog::requestCancel);
    connect(m_saveButton, &QPushButton::clicked, this, &AudioRecorderDialog::requestSave);
    m_bloc->listen(this, [this](const AudioRecorderState &state) { render(state); });
    render(m_bloc->state());
    m_mainButton->setFocus();
}

// Runs for each state, including the tick every second, so it has to be cheap and repeatable.
void AudioRecorderDialog::render(const AudioRecorderState &state)
{
    m_title->setText(state.recordTitle);
    m_duration->setText(state.durationTitle);
    m_mainButton->setText(
        translate(state.isPaused ? QStringLiteral("resume") : QStringLiteral("pause_button_title")));
    // The stream arrives only once recording has started; the wave is then created a single time
    // and later states leave it alone.
    if (state.amplitudeStream && !m_wave) {
        m_wave = new Audiowave(state.amplitudeStream, m_waveBox);
        m_waveLayout->addWidget(m_wave);
    }
    // finish() sets m_done, so the same error in a later state does not open a second message.
    if (state.error && !m_done) {
        const QString message = *state.error;
        // The message hangs on the window, fetched before finish(), because the dialog itself is
        // about to close.
        QPointer<QWidget> anchor(window());
        finish(std::nullopt);
        AppErrorZone::runDetached([](QPointer<QWidget> anchor, QString message) -> QCoro::Task<> {
            if (anchor)
                co_await showErrorDialog(anchor, message, QString());
        }(anchor, message));
    }
}

// Decides by the bloc's state, not by the button's text: a paused recording continues, a running
// one pauses.
void AudioRecorderDialog::togglePause()
{
    if (!m_bloc || m_done)
        return;
    m_bloc->add(m_bloc->state().isPaused ? AudioRecorderEvent::continueRecord
                                         : AudioRecorderEvent::stopRecord);
}

// The dialog stays open with its buttons disabled until the bloc has stopped the recorder and
// calls back with the file, so a second click cannot queue another save.
void AudioRecorderDialog::requestSave()
{
    if (!m_bloc || m_done)
        return;
    m_mainButton->setEnabled(false);
    m_cancelButton->setEnabled(false);
    m_saveButton->setEnabled(false);
    m_bloc->add(AudioRecorderEvent::saveRecord);
}

// Recording goes on while the question is open. m_asking keeps a repeated Escape from stacking a
// second question.
void AudioRecorderDialog::requestCancel()
{
    if (m_done || m_asking)
        return;
    m_asking = true;
    QPointer<AudioRecorderDialog> self(this);
    AppErrorZone::runDetached([](QPointer<AudioRecorderDialog> self) -> QCoro::Task<> {
        // Lives in the coroutine's frame, so the callback's reference stays valid while the
        // question is awaited.
        bool confirmed = false;
        co_await showConfirmationDialog(
            self, translate(QStringLiteral("cancel_recording_confirmation")),
            [&confirmed] { confirmed = true; }, translate(QStringLiteral("delete_file_title")),
            translate(QStringLiteral("yes_delete")), translate(QStringLiteral("no_proceed")));
        if (!self)
            co_return;
        self->m_asking = false;
        // The recording may have ended by itself while the question was open, for instance through
        // an error; the dialog has then already finished.
        if (!confirmed || self->m_done)
            co_return;
        // Set before the wait, so that an error or a save arriving during the removal cannot
        // finish the dialog as well.
        self->m_done = true;
        // The dialog closes once the recorder has let go of the file it removes.
        if (self->m_bloc)
            co_await self->m_bloc->discardRecording();
        if (self)
            Q_EMIT self->finished(std::nullopt);
    }(self));
}

// The common end for saving and failing. Later calls do nothing, so finished() is emitted once.
// The recorder is released before the signal goes out.
void AudioRecorderDialog::finish(std::optional<PlatformFileData> file)
{
    if (m_done)
        return;
    m_done = true;
    if (m_bloc)
        m_bloc->shutDown();
    Q_EMIT finished(std::move(file));
}

// The route is set not to close on Escape, so the key is handled here and asks the same question
// as the cancel button.
void AudioRecorderDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        requestCancel();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Draws the rounded panel itself in the palette's window colour; the corners outside the curve are
// left unpainted.
void AudioRecorderDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().window());
    painter.drawRoundedRect(rect(), 16, 16);
}

// Returns none without a microphone, when the anchor widget disappears, or after a cancelled or
// failed recording.
QCoro::Task<std::optional<PlatformFileData>> showAudioRecorderDialog(QWidget *context,
                                                                     AudioRecorderDependencies services)
{
    QPointer<QWidget> anchor(context);
    {
        // A temporary recorder, used just to list the devices. The enclosing block destroys it
        // before the bloc creates the one that records. Without a factory the list is empty, as if
        // there were no microphone.
        std::unique_ptr<AudioRecorder> probe(services.makeRecorder ? services.makeRecorder(nullptr)
                                                                   : nullptr);
        const QStringList devices = probe ? co_await probe->listInputDevices() : QStringList();
        if (devices.isEmpty()) {
            if (anchor)
                co_await showErrorDialog(anchor, translate(QStringLiteral("no_microphone_found")), QString());
            co_return std::nullopt;
        }
    }
    if (!anchor)
        co_return std::nullopt;

    // Shared with the signal handler, so it stays valid whichever of the two ends first. It starts
    // as none, which is the answer if the route closes without finished().
    auto result = std::make_shared<std::optional<PlatformFileData>>();
    auto *route = new OverlayRoute({ .barrierColor = QColor::fromRgba(0x80000000),
                                     .barrierDismissible = false,
                                     .closeOnEscape = false,
                                     .contentInset = 24,
                                     .transition = RouteTransition::slideByOwnHeight,
                                     .enterMs = 200,
                                     .exitMs = 200,
                                     .enterCurve = QEasingCurve::OutExpo,
                                     .exitCurve = QEasingCurve::InCirc });
    // Built with an empty save callback because the dialog's constructor installs its own. The
    // bloc then moves from the route to the dialog, so it is destroyed along with the dialog that
    // uses it.
    auto *bloc = new AudioRecorderBloc(std::move(services), {}, route);
    auto *dialog = new AudioRecorderDialog(bloc);
    // Save hands the file over once the recorder has written it; then the dialog closes.
    bloc->setParent(dialog);
    QPointer<OverlayRoute> routeGuard(route);
    QObject::connect(dialog, &AudioRecorderDialog::finished, route,
                     [result, routeGuard](std::optional<PlatformFileData> file) {
                         *result = std::move(file);
                         // Closing waits for the next turn of the event loop, so the dialog and
                         // bloc code that emitted the signal can return first.
                         QTimer::singleShot(0, routeGuard, [routeGuard] {
                             if (routeGuard)
                                 routeGuard->close();
                         });
                     });
    route->setContent(dialog);
    // Has to precede the wait below, since what follows it runs after the route has closed.
    bloc->add(AudioRecorderEvent::startRecord);
    co_await RootNavigator::of(anchor)->push(route);
    co_return *result;
}
