// A task's memo on the card: the text with its links turned into a label and painted once. Memos
// arrive through sync with any length.
#include "core/common/system_time_zone.h"
#include "core/presentation/widgets/linked_text.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

// Times the first showing of one label for three text lengths, each with and without links. The
// text is built before the timed loop, so an iteration covers constructing, sizing, painting and
// destroying a fresh label.
static void BM_LinkedTextFirstFrame(benchmark::State &state)
{
    const QString piece = state.range(1) != 0 ? QStringLiteral("see https://e.org/x me@e.org app://x ")
                                              : QStringLiteral("plain words, no address at all; ");
    QString text;
    while (text.size() < state.range(0))
        text += piece;
    // Cuts the overshoot of the last piece: 277 link pieces of 37 characters give 10249, trimmed
    // to 10240.
    text.truncate(state.range(0));
    for (auto _ : state) {
        LinkedText label(text, std::nullopt, true);
        label.resize(400, label.heightForWidth(400));
        // The label has its full height, but only the top 600 pixels are grabbed.
        benchmark::DoNotOptimize(label.grab(QRect(0, 0, 400, 600)));
    }
}
BENCHMARK(BM_LinkedTextFirstFrame)
    ->ArgNames({ "chars", "links" })
    ->ArgsProduct({ { 10 * 1024, 250 * 1000, 1024 * 1024 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

int main(int argc, char **argv)
{
    SystemTimeZone::pin();
    // Must precede QApplication, which picks its platform plugin when constructed; a value already
    // set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
