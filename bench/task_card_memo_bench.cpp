// The task card of a task whose memo arrived through sync at 1 MB: plain words, or words full of
// web, e-mail and other-scheme addresses. Each round opens the card and paints it in the pass of the
// event loop that delivers the read: `first_frame_ui_ms` is the UI thread's processor time in that
// pass, `first_frame_wall_ms` its wall time. Then the loop runs on while the memo settles (2 s):
// `longest_later_pass_ms` is the longest pass of the loop meanwhile. The goals are a first frame
// under 100 ms and no later pass over 50 ms.
#include "bench_await.h"
#include "bench_stall_meter.h"
#include "core/common/clock.h"
#include "core/common/localization/localization.h"
#include "core/common/system_time_zone.h"
#include "core/domain/model/qv_task.h"
#include "features/task_view/presentation/bloc/task_view_bloc.h"
#include "features/task_view/presentation/task_view_screen.h"
#include "task_card_database.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QDateTime kMemoToday = bench::kCardToday;

// One paragraph, or paragraphs of a few lines as pasted notes have.
QString memoOf(qsizetype length, bool links, bool paragraphs)
{
    const QString piece = links ? QStringLiteral("see https://e.org/x me@e.org app://x ")
                                : QStringLiteral("plain words, no address at all; ");
    QString text;
    text.reserve(length + piece.size());
    int pieces = 0;
    while (text.size() < length) {
        text += piece;
        if (paragraphs && ++pieces % 40 == 0)
            text += QLatin1Char('\n');
    }
    text.truncate(length);
    return text;
}

struct MemoCardDatabase : bench::TaskCardDatabase
{
    std::shared_ptr<const TaskViewScreenDependencies> services() const { return dataServices(); }

    QString storeTask(const QString &memo)
    {
        QVTask task;
        task.uuid = QStringLiteral("memo");
        task.title = QStringLiteral("Notes from the planning meeting");
        task.memo = memo;
        task.creationDate = kMemoToday.addDays(-3);
        task.parentUuid = QStringLiteral("vorn_box");
        bench::await(source->saveObject(task));
        return task.uuid;
    }
};

struct FirstFrame
{
    double ui = -1;
    double wall = -1;
};

// Opens the card and paints it in the pass that delivers the read; `card` keeps the open card.
FirstFrame openAndPaint(const MemoCardDatabase &database, const QString &uuid,
                        std::unique_ptr<DContentView> &card)
{
    FirstFrame frame;
    qint64 passStart = bench::StallMeter::threadCpuMicroseconds();
    QElapsedTimer passWall;
    passWall.start();
    const auto paint = [&](DContentView *view) {
        benchmark::DoNotOptimize(view->grab().cacheKey());
        frame.ui = double(bench::StallMeter::threadCpuMicroseconds() - passStart) / 1000.0;
        frame.wall = double(passWall.nsecsElapsed()) / 1e6;
    };
    card = std::make_unique<DContentView>(database.services(), std::nullopt, uuid);
    card->resize(870, 1000);
    card->show();
    DContentView *view = card.get();
    if (view->bloc()->state().taskInfo) {
        paint(view);
        return frame;
    }
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
        passStart = bench::StallMeter::threadCpuMicroseconds();
        passWall.restart();
    });
    tick.start();
    // Connected after the card's own listener: the body is built when this runs.
    QObject::connect(view->bloc(), &BlocBase::stateChanged, view, [&, view] {
        if (frame.ui < 0 && view->bloc()->state().taskInfo)
            paint(view);
    });
    QElapsedTimer limit;
    limit.start();
    while (frame.ui < 0 && limit.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return frame;
}

void runMemoCard(benchmark::State &state)
{
    MemoCardDatabase database;
    const QString uuid = database.storeTask(memoOf(state.range(0), state.range(1) != 0, state.range(2) != 0));
    {
        // The first card of the process loads fonts and fills the style caches: not counted.
        std::unique_ptr<DContentView> warm;
        openAndPaint(database, uuid, warm);
        warm.reset();
        QCoreApplication::processEvents();
    }
    double sumUi = 0;
    double sumWall = 0;
    double worstUi = 0;
    qint64 longestLater = 0;
    int rounds = 0;
    for (auto _ : state) {
        std::unique_ptr<DContentView> card;
        const FirstFrame frame = openAndPaint(database, uuid, card);
        if (frame.ui < 0) {
            state.SkipWithError("the card was not read");
            break;
        }
        state.PauseTiming();
        sumUi += frame.ui;
        sumWall += frame.wall;
        worstUi = std::max(worstUi, frame.ui);
        ++rounds;
        // The memo settles; each pass of the loop is timed, the window repainted as it would be.
        QElapsedTimer total;
        total.start();
        while (total.elapsed() < 2000) {
            QElapsedTimer pass;
            pass.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            longestLater = std::max(longestLater, pass.elapsed());
        }
        card.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["first_frame_ui_ms"] = rounds ? sumUi / rounds : 0;
    state.counters["first_frame_ui_worst_ms"] = worstUi;
    state.counters["first_frame_wall_ms"] = rounds ? sumWall / rounds : 0;
    state.counters["longest_later_pass_ms"] = double(longestLater);
}

} // namespace

static void BM_TaskCardMemo(benchmark::State &state)
{
    runMemoCard(state);
}
BENCHMARK(BM_TaskCardMemo)
    ->ArgNames({ "chars", "links", "paragraphs" })
    ->ArgsProduct({ { 1024 * 1024 }, { 0, 1 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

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
