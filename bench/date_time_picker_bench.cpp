// The date-time picker's first frame: the screen made, laid out and painted once, while its month
// markers are still being read. The read is held back until the frame is done, so the figure shows
// that opening the picker never waits for the markers.
#include "core/common/clock.h"
#include "core/common/system_time_zone.h"
#include "features/popup/date_time/date_time_picker_dependencies.h"
#include "features/popup/date_time/date_time_selection_screen.h"

#include <QtCore/QTimer>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace {

QDateTime shownDay()
{
    return QDateTime(QDate(2026, 3, 18), QTime(14, 37));
}

// A marker read that answers only after the event loop has run once more, as a database read does.
DateTimePickerDependencies services(bool &answered)
{
    DateTimePickerDependencies result;
    result.markers = [&answered](QDateTime monthStart) -> QCoro::Task<QSet<QDateTime>> {
        QTimer later;
        later.setSingleShot(true);
        later.start(std::chrono::milliseconds(0));
        co_await later;
        answered = true;
        co_return QSet<QDateTime> { monthStart.addDays(3), monthStart.addDays(9), monthStart.addDays(21) };
    };
    result.is24HourFormat = [] { return true; };
    result.firstDayOfWeek = [] { return 0; };
    return result;
}

} // namespace

// Argument: 0 the modal day picker with time and quick buttons, 1 the month picker.
static void BM_DateTimePickerFirstFrame(benchmark::State &state)
{
    Clock::setFixed(shownDay());
    DateTimeDialogOptions options;
    if (state.range(0) == 1) {
        options.selectionType = DateTimeSelectionType::month;
        options.showTimeSelector = false;
        options.showQuickDateButtons = false;
    }
    bool answered = false;
    const DateTimePickerDependencies with = services(answered);
    for (auto _ : state) {
        answered = false;
        auto screen = std::make_unique<DateTimeSelectionScreen>([](std::optional<QDateTime>) { return true; },
                                                                shownDay(), options, true, with);
        screen->resize(DateTimeSelectionScreen::width, screen->sizeHint().height());
        const QPixmap frame = screen->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        state.PauseTiming();
        if (answered)
            state.SkipWithError("the first frame waited for the markers");
        // Let the held-back read finish before the screen goes.
        while (!answered)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        screen.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    Clock::reset();
}
BENCHMARK(BM_DateTimePickerFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
