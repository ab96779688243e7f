/*
 * Runs the recording bloc, its dialog and the wave widget against a fake recorder, a temporary
 * folder and a fixed clock, then checks the Qt recorder itself. A test builds dependencies with
 * services(), adds events to the bloc and lets settle() run the event loop until they are handled.
 * The fixture keeps a pointer to each recorder made, so calls can be inspected and levels or
 * errors emitted from the recorder's side. Dialog tests arm MessageDialogTestSeam before the step
 * that opens a message and clear it at the end, because its state is shared between tests.
 */
#include "core/common/localization/localization.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "fake_audio_recorder.h"
#include "features/audio_recorder/audio_recorder_dialog.h"
#include "features/audio_recorder/audiowave.h"
#include "features/audio_recorder/qt_audio_recorder.h"
#include "support/test_support.h"
#include "support/widget_test_window.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using testing_support::await;
using testing_support::waitUntil;

namespace {

// Read as day, month, year, hour, minute and second, this moment gives 07032026090502, the base of
// the file names expected below.
const QDateTime start(QDate(2026, 3, 7), QTime(9, 5, 2));

class AudioRecorderTest : public ::testing::Test
{
protected:
    // The lambdas capture the fixture, so a bloc or dialog using the result must not outlive it.
    // The device list is copied into makeRecorder, and each call to that makes a new recorder and
    // appends it to recorders.
    AudioRecorderDependencies services(QStringList devices = { QStringLiteral("Built-in microphone") })
    {
        AudioRecorderDependencies result;
        result.makeRecorder = [this, devices](QObject *parent) -> AudioRecorder * {
            auto *recorder = new FakeAudioRecorder(devices, parent);
            recorders.append(recorder);
            return recorder;
        };
        result.filePath = [this](QString name) -> QCoro::Task<QString> { co_return folder.filePath(name); };
        result.now = [] { return start; };
        return result;
    }
    // Gives the newest recorder, or null if none was made or it has already been destroyed with
    // its parent.
    FakeAudioRecorder *recorder() const { return recorders.isEmpty() ? nullptr : recorders.last().data(); }
    // Events are handled asynchronously, so state may be read only after this wait. On a timeout
    // the assertion leaves only this helper; the calling test records the failure and goes on.
    static void settle(AudioRecorderBloc &bloc)
    {
        ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy(); }));
    }

    testing_support::TempFolder folder;
    // The recorders belong to the parent given by the code under test. QPointer turns null when
    // one is destroyed, where a plain pointer would dangle.
    QList<QPointer<FakeAudioRecorder>> recorders;
};

TEST_F(AudioRecorderTest, TheFileIsNamedAfterTheStartWithAsciiDigitsInEveryLanguage)
{
    EXPECT_EQ(AudioRecorderBloc::fileNameAt(start), "07032026090502.wav");
    // A default-constructed QLocale copies the current default. The default is shared by the whole
    // process, so it has to be put back before other tests run.
    const QLocale previous;
    // This locale writes numbers with Arabic-Indic digits, so formatting the name through the
    // default locale would fail the next check.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(AudioRecorderBloc::fileNameAt(start), "07032026090502.wav");
    QLocale::setDefault(previous);
}

TEST_F(AudioRecorderTest, RecordingPausingResumingAndSaving)
{
    // Stays empty until the save callback runs, which separates a missing callback from one with
    // wrong values.
    std::optional<std::pair<PlatformFileData, int>> saved;
    AudioRecorderBloc bloc(services(), [&](PlatformFileData file, int seconds) {
        saved = { file, seconds };
    });
    bloc.add(AudioRecorderEvent::startRecord);
    settle(bloc);
    EXPECT_EQ(bloc.state().recordTitle, "07032026090502.wav");
    EXPECT_EQ(bloc.state().durationTitle, "00:00:00");
    ASSERT_TRUE(bloc.state().amplitudeStream);
    EXPECT_EQ(recorder()->interval, 200);
    ASSERT_TRUE(recorder()->started);
    EXPECT_EQ(recorder()->started->sampleRate, 44100);
    EXPECT_EQ(recorder()->started->numChannels, 2);
    EXPECT_EQ(recorder()->started->bitRate, 128000);
    EXPECT_TRUE(QFile::exists(folder.filePath("07032026090502.wav")));
    EXPECT_TRUE(bloc.isTicking());

    // Ticks are added by hand instead of waiting for the ticker. Each counts one second, so two of
    // them turn 00:00:00 into 00:00:02.
    bloc.add(AudioRecorderEvent::updateDuration);
    bloc.add(AudioRecorderEvent::updateDuration);
    settle(bloc);
    EXPECT_EQ(bloc.state().durationTitle, "00:00:02");

    // Paused: the ticker stops, so the time shown stays; resuming counts on from it.
    bloc.add(AudioRecorderEvent::stopRecord);
    settle(bloc);
    EXPECT_TRUE(bloc.state().isPaused);
    EXPECT_FALSE(bloc.isTicking());
    bloc.add(AudioRecorderEvent::continueRecord);
    bloc.add(AudioRecorderEvent::updateDuration);
    settle(bloc);
    EXPECT_FALSE(bloc.state().isPaused);
    EXPECT_TRUE(bloc.isTicking());
    EXPECT_EQ(bloc.state().durationTitle, "00:00:03");
    // Compared before saving, so the list must not contain a stop yet: pausing has to use the
    // recorder's own pause.
    EXPECT_EQ(recorder()->calls, (QStringList { "start", "pause", "resume" }));

    bloc.add(AudioRecorderEvent::saveRecord);
    settle(bloc);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->first.fileName, "07032026090502.wav");
    EXPECT_EQ(saved->first.path, folder.filePath("07032026090502.wav"));
    EXPECT_FALSE(saved->first.fileSize);
    // Two ticks before the pause and one after it make 3; the pause itself adds nothing.
    EXPECT_EQ(saved->second, 3);
    EXPECT_FALSE(bloc.isTicking());
}

TEST_F(AudioRecorderTest, ANameAlreadyTakenGetsTheNextFreeVariant)
{
    // With the plain name and "(2)" both taken, the search has to go on to "(3)". Empty files are
    // enough, as only their existence counts.
    for (const char *taken : { "07032026090502.wav", "07032026090502 (2).wav" }) {
        QFile file(folder.filePath(QString::fromLatin1(taken)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    AudioRecorderBloc bloc(services(), {});
    bloc.add(AudioRecorderEvent::startRecord);
    settle(bloc);
    EXPECT_EQ(bloc.state().recordTitle, "07032026090502 (3).wav");
    EXPECT_TRUE(QFile::exists(folder.filePath("07032026090502 (3).wav")));
}

TEST_F(AudioRecorderTest, WithoutADeviceOrPermissionNothingIsRecorded)
{
    // Each pass takes away one condition: first a device is present but permission is refused,
    // then permission is given but the device list is empty.
    for (const bool permitted : { false, true }) {
        auto make = services(permitted ? QStringList() : QStringList { QStringLiteral("mic") });
        // Copied before makeRecorder is replaced, so that the wrapper calls the original function
        // and not itself. The cast in the wrapper holds because services() makes nothing but
        // fakes.
        const auto base = make.makeRecorder;
        make.makeRecorder = [base, permitted](QObject *parent) {
            auto *recorder = static_cast<FakeAudioRecorder *>(base(parent));
            recorder->permitted = permitted;
            return recorder;
        };
        AudioRecorderBloc bloc(make, {});
        bloc.add(AudioRecorderEvent::startRecord);
        settle(bloc);
        EXPECT_TRUE(bloc.state().recordTitle.isEmpty());
        EXPECT_FALSE(bloc.state().amplitudeStream);
        EXPECT_FALSE(bloc.isTicking());
        // The fake does not log questions about devices or permission, so an empty list means that
        // neither start nor any later call was reached.
        EXPECT_TRUE(recorder()->calls.isEmpty());
    }
}

TEST_F(AudioRecorderTest, BarHeightsAndTheWaveKeepsOnlyTheBarsItShows)
{
    // The heights fit 640 divided by the size of the level, held between 4 and 640: -10 gives 640
    // / 10 = 64, and -200 would give 3.2 but stays at 4. Levels from -1 up to 0 stay at 640, so 0
    // needs no division.
    const struct
    {
        double decibels;
        double height;
    } cases[] = { { -160, 4 }, { -200, 4 }, { -10, 64 }, { -1, 640 }, { 0, 640 }, { -0.5, 640 } };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(Audiowave::barHeight(c.decibels), c.height) << c.decibels;

    AudioLevelStream stream;
    Audiowave wave(&stream);
    // At 8 pixels for each bar, a width of 400 holds 50 samples, and the list has that length
    // before any level arrives.
    wave.resize(400, 100);
    EXPECT_EQ(wave.samples().size(), 50);
    // A level is stored as its positive size, and the newest one is at the front of the list.
    Q_EMIT stream.sample(-10);
    EXPECT_DOUBLE_EQ(wave.samples().first(), 10);
    for (int i = 0; i < 500; ++i)
        Q_EMIT stream.sample(-20);
    // Far more samples arrive than fit. The limit is 400 / 8 + 1 = 51, so the list must drop old
    // samples instead of growing with the recording.
    EXPECT_LE(wave.samples().size(), 400 / 8 + 1);
}

TEST_F(AudioRecorderTest, TheDialogHandsTheSavedRecordingBackAndACancelRemovesIt)
{
    TestWindow window;
    auto *anchor = new QPushButton(window.window());
    anchor->show();
    // Opens the dialog, waits until its recorder has been called, runs the action and returns what
    // the dialog handed back.
    const auto run = [&](const std::function<void(AudioRecorderDialog *)> &action,
                         AudioRecorderDependencies with) {
        // The flag is separate from the result because an empty result is also a valid end. Shared
        // ownership keeps the target alive for the coroutine even if run() gives up waiting first.
        auto outcome = std::make_shared<std::pair<bool, std::optional<PlatformFileData>>>();
        // Everything is passed as a parameter and nothing is captured: parameters move into the
        // coroutine frame, while captures would die with this temporary lambda at the end of the
        // statement.
        [](auto into, QWidget *at, AudioRecorderDependencies s) -> QCoro::Task<> {
            into->second = co_await showAudioRecorderDialog(at, std::move(s));
            into->first = true;
        }(outcome, anchor, std::move(with));
        AudioRecorderDialog *dialog = nullptr;
        waitUntil([&] {
            // The dialog of an earlier run may still be leaving.
            const auto dialogs = window.window()->findChildren<AudioRecorderDialog *>();
            dialog = dialogs.isEmpty() ? nullptr : dialogs.last();
            return dialog && recorder() && !recorder()->calls.isEmpty();
        });
        if (dialog)
            action(dialog);
        EXPECT_TRUE(waitUntil([&] { return outcome->first; }));
        return outcome->second;
    };

    const std::optional<PlatformFileData> saved = run(
        [&](AudioRecorderDialog *dialog) {
            // Saving a picture does not create missing folders, so the folder is made first.
            QDir(testing_support::screenshotFolder()).mkpath(QStringLiteral("."));
            Q_EMIT recorder()->stream->sample(-12);
            Q_EMIT recorder()->stream->sample(-3);
            QCoreApplication::processEvents();
            dialog->grab().save(QDir(testing_support::screenshotFolder()).filePath("audio_recorder.png"));
            dialog->requestSave();
        },
        services());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->fileName, "07032026090502.wav");
    EXPECT_EQ(saved->path, folder.filePath("07032026090502.wav"));
    EXPECT_TRUE(QFile::exists(*saved->path));
    // The clock is fixed, so the next run asks for the same name. Left in place, this file would
    // push that run to "(2)" and spoil the check that a cancel removes the recording.
    QFile::remove(*saved->path);

    // Cancel and Escape ask first; "no_proceed" goes on recording, "yes_delete" ends with nothing.
    const std::optional<PlatformFileData> cancelled = run(
        [&](AudioRecorderDialog *dialog) {
            // Escape asks the same question as the cancel button.
            MessageDialogTestSeam::answerNextWithButton(1);
            QTest::keyClick(dialog, Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
            EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->message,
                      translate(QStringLiteral("cancel_recording_confirmation")));
            EXPECT_TRUE(dialog->isVisible());
            // Button 0 confirms the deletion. It is armed first because the question may open
            // inside requestCancel().
            MessageDialogTestSeam::answerNextWithButton(0);
            dialog->requestCancel();
        },
        services());
    EXPECT_FALSE(cancelled);
    // The fake created this file at the start and has no code that deletes it, so the cancel
    // itself must have removed it.
    EXPECT_FALSE(QFile::exists(folder.filePath("07032026090502.wav")));

    // A failure while recording ends it, tells the user and hands nothing back.
    const std::optional<PlatformFileData> failed = run(
        [&](AudioRecorderDialog *) {
            MessageDialogTestSeam::answerNextWithButton(0);
            Q_EMIT recorder()->errorOccurred(QStringLiteral("The input device went away"));
        },
        services());
    EXPECT_FALSE(failed);
    ASSERT_TRUE(waitUntil([] { return !MessageDialogTestSeam::isArmed(); }));
    EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->message, "The input device went away");
    MessageDialogTestSeam::clear();
}

TEST_F(AudioRecorderTest, WithoutAMicrophoneTheUserIsToldAndNoDialogOpens)
{
    TestWindow window;
    MessageDialogTestSeam::answerNextWithButton(0);
    const std::optional<PlatformFileData> result =
        await(showAudioRecorderDialog(window.window(), services({})));
    EXPECT_FALSE(result);
    ASSERT_TRUE(MessageDialogTestSeam::lastAnswered());
    EXPECT_EQ(MessageDialogTestSeam::lastAnswered()->message, "No microphone found");
    EXPECT_EQ(window.window()->findChild<AudioRecorderDialog *>(), nullptr);
    MessageDialogTestSeam::clear();
}

TEST(QtAudioRecorder, PeakLevelsAndACaptureWhereAnInputExists)
{
    QByteArray silence(64, '\0');
    // Silence has no finite decibel value, since the logarithm of zero is unbounded, so it is
    // reported as the floor of -160.
    EXPECT_DOUBLE_EQ(QtAudioRecorder::peakDecibels(silence), -160);
    QByteArray full(4, '\0');
    // The lowest 16-bit value has no positive counterpart in 16 bits, so its size must be taken in
    // a wider type. 32768 / 32768 is 1, which is 0 dB; the second sample stays zero, so an average
    // would come out lower.
    qToLittleEndian<qint16>(-32768, full.data());
    EXPECT_NEAR(QtAudioRecorder::peakDecibels(full), 0.0, 1e-9);
    // 3277 / 32768 is about 0.1, and 20 * log10(0.1) is -20.
    qToLittleEndian<qint16>(3277, full.data());
    EXPECT_NEAR(QtAudioRecorder::peakDecibels(full), -20.0, 0.01);

    QtAudioRecorder recorder;
    EXPECT_TRUE(await(recorder.hasPermission()));
    EXPECT_FALSE(await(recorder.stop())); // nothing was being recorded
    // What follows needs real input. The skip leaves the test here, while the checks above have
    // already counted.
    if (await(recorder.listInputDevices()).isEmpty())
        GTEST_SKIP() << "no audio input on this machine";
    testing_support::TempFolder folder;
    const QString path = folder.filePath(QStringLiteral("capture.wav"));
    await(recorder.start(AudioRecorderConfig {}, path));
    QTest::qWait(500);
    const std::optional<QString> written = await(recorder.stop());
    ASSERT_TRUE(written);
    QFile file(*written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A plain PCM WAV header takes 44 bytes, with "RIFF" at offset 0, a four-byte size, and "WAVE"
    // at offset 8.
    const QByteArray header = file.read(44);
    EXPECT_TRUE(header.startsWith("RIFF"));
    EXPECT_EQ(header.mid(8, 4), "WAVE");
}

} // namespace
