// Opening the task card's checklist section with a long checklist (items arrive through sync in any
// number): each round builds the section with all its items, shows it and paints its first frame.
// `first_frame_ms` is the wall time from the start of the build to the painted frame; the goal is
// well under 100 ms at 100,000 items. The rows past the first screen are laid out in later turns of
// the event loop; `rest_laid_out_ms` is the time until the last of those turns, `longest_turn_ms`
// the longest single turn among them.
#include "core/common/system_time_zone.h"
#include "core/domain/model/checklist_item_data.h"
#include "features/task_view/presentation/widgets/task_checklists_section.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

QList<ChecklistItemData> itemsOf(int count)
{
    QList<ChecklistItemData> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.append(ChecklistItemData(QStringLiteral("task"),
                                       i % 7 == 0
                                           ? QStringLiteral("Step %1: a longer item whose title wraps onto a "
                                                            "second line at the card's width")
                                                 .arg(i)
                                           : QStringLiteral("Step %1").arg(i),
                                       i % 3 == 0, std::nullopt, QStringLiteral("item-%1").arg(i)));
    return items;
}

} // namespace

static void BM_ChecklistSectionFirstFrame(benchmark::State &state)
{
    const QList<ChecklistItemData> items = itemsOf(static_cast<int>(state.range(0)));
    double firstFrame = 0;
    double rest = 0;
    double longestTurn = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto section = std::make_unique<TaskChecklistsSection>(
            items, [](QString) {}, [] {});
        section->resize(420, 900);
        section->show();
        benchmark::DoNotOptimize(section->grab());
        firstFrame += double(timer.nsecsElapsed()) / 1e6;

        // The later turns, until a pass of the event loop finds nothing left to do.
        state.PauseTiming();
        QElapsedTimer restTimer;
        restTimer.start();
        qint64 longest = 0;
        for (int idle = 0; idle < 3;) {
            QElapsedTimer turn;
            turn.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const qint64 spent = turn.nsecsElapsed();
            longest = std::max(longest, spent);
            idle = spent < 200000 ? idle + 1 : 0;
        }
        rest += double(restTimer.nsecsElapsed()) / 1e6;
        longestTurn = std::max(longestTurn, double(longest) / 1e6);
        section.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const double rounds = double(state.iterations());
    state.counters["first_frame_ms"] = firstFrame / rounds;
    state.counters["rest_laid_out_ms"] = rest / rounds;
    state.counters["longest_turn_ms"] = longestTurn;
}
BENCHMARK(BM_ChecklistSectionFirstFrame)
    ->ArgName("items")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char **argv)
{
    SystemTimeZone::pin();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
