// One long answer of the assistant (six paragraphs with source tags, a 12-row table, a 25-line code
// block) on its way to the screen: the markdown turned into a styled document, the document laid
// out at the conversation's width, and the whole viewer built and measured as the conversation
// builds it, one answer per event-loop turn. Then a stored conversation of 50 such exchanges
// opened in the assistant's screen and scrolled through, with the longest step of the UI thread.
#include "bench_await.h"
#include "bench_stall_meter.h"
#include "core/common/system_time_zone.h"
#include "core/data/datasource/database_data_source.h"
#include "core/data/repository/ai_dialog_data_repository.h"
#include "core/data/settings/sp_app_settings.h"
#include "core/data/settings/test_device_settings.h"
#include "core/domain/model/ai_dialog_data.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/uuid_generator.h"
#include "core/presentation/widgets/markdown_document.h"
#include "features/ai/ai_answer_widgets.h"
#include "features/ai/ai_dependencies.h"
#include "features/ai/ai_dialog_body.h"
#include "features/ai/ai_dialog_screen.h"
#include "features/ai/ai_font_warmer.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <benchmark/benchmark.h>

namespace {

QString longAnswer()
{
    QString text;
    for (int p = 0; p < 6; ++p)
        text += QStringLiteral("Paragraph %1 explains one more step of the plan in some detail, with a "
                               "source [1] and another [2] for the curious reader.\n\n")
                    .arg(p);
    text += QStringLiteral("| Day | Focus | Time |\n|---|---|---|\n");
    for (int row = 0; row < 12; ++row)
        text += QStringLiteral("| Day %1 | Focus on item %2 | %3 min |\n")
                    .arg(row)
                    .arg(row * 7)
                    .arg(row * 5 + 10);
    text += QStringLiteral("\n```cpp\n");
    for (int line = 0; line < 25; ++line)
        text += QStringLiteral("int step%1 = compute(%1, \"value\"); // comment %1\n").arg(line);
    text += QStringLiteral("```\n");
    return text;
}

constexpr int kWidth = 1000;

} // namespace

static void BM_AnswerDocumentBuilt(benchmark::State &state)
{
    const QString answer = longAnswer();
    for (auto _ : state) {
        MarkdownDocument document;
        document.setRawHtmlAllowed(false);
        document.setMarkdownText(answer, true);
        benchmark::DoNotOptimize(document.blockCount());
    }
}
BENCHMARK(BM_AnswerDocumentBuilt)->Unit(benchmark::kMillisecond);

static void BM_AnswerDocumentLaidOut(benchmark::State &state)
{
    const QString answer = longAnswer();
    MarkdownDocument document;
    document.setRawHtmlAllowed(false);
    document.setMarkdownText(answer, true);
    int width = kWidth;
    for (auto _ : state) {
        // Alternating widths, so every round lays the document out anew.
        width = width == kWidth ? kWidth - 1 : kWidth;
        document.setTextWidth(width);
        benchmark::DoNotOptimize(document.size().height());
    }
}
BENCHMARK(BM_AnswerDocumentLaidOut)->Unit(benchmark::kMillisecond);

static void BM_AnswerViewerBuiltAndMeasured(benchmark::State &state)
{
    const QString answer = longAnswer();
    for (auto _ : state) {
        AiMarkdownViewer viewer(answer, { QStringLiteral("https://a.org"), QStringLiteral("https://b.org") });
        benchmark::DoNotOptimize(viewer.heightForWidth(kWidth));
    }
}
BENCHMARK(BM_AnswerViewerBuiltAndMeasured)->Unit(benchmark::kMillisecond);

// A stored conversation of 50 exchanges with long answers, last changed at `now`.
static AiDialogData fiftyExchanges(const QDateTime &now)
{
    QList<AiResponseData> responses;
    for (int i = 0; i < 50; ++i)
        responses.append(
            { QStringLiteral("Question %1 about the plan?").arg(i),
              longAnswer(),
              { QStringLiteral("https://a.org/%1").arg(i), QStringLiteral("https://b.org/%1").arg(i) } });
    AiDialogData dialog(responses, now);
    dialog.uuid = newUuidV4();
    dialog.changedDate = now;
    return dialog;
}

// Opening a stored conversation of 50 long exchanges until every answer is shown, then scrolling
// through it 400 px a step. The screen opens as the router opens it: a new page put on the
// navigator's stack in a window that is already on screen, and made the current page (the window
// itself is not built for it). Wall time is the opening; the counters give the longest stretch in
// which the UI thread did not come round to its event loop, as its own processor time (the wall
// time of a stretch also holds the waits for a free core on a loaded machine).
static void BM_FiftyExchangeConversationOpensAndScrolls(benchmark::State &state)
{
    QTemporaryDir folder;
    auto settings = std::make_shared<SpAppSettings>(folder.path());
    bench::await(settings->init());
    const QString path = folder.filePath(QStringLiteral("quorvel_2.db"));
    auto source = std::make_shared<DatabaseDataSource>(path);
    bench::await(source->initWith(path));
    auto repository = std::make_shared<AiDialogDataRepository>(source);
    const QDateTime now(QDate(2024, 3, 5), QTime(12, 0));
    AiDialogData dialog = fiftyExchanges(now);
    const qint64 id = bench::await(repository->saveObject(dialog));

    AiDependencies services { .settings = settings,
                              .deviceSettings = std::make_shared<TestDeviceSettings>(),
                              .repository = repository,
                              .changes = std::make_shared<DataChangeNotifier>() };
    services.isConfigured = [] { return true; };
    services.correctedNow = [now]() -> QCoro::Task<QDateTime> { co_return now; };
    services.temporaryFolder = [&folder] { return folder.path(); };
    services.pop = [](QVariant) {};

    // The feature's installation warms the answers' typefaces in the idle turns after start-up.
    AiFontWarmer::schedule();
    while (!AiFontWarmer::isDone())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);

    // The window with the page the conversation is opened from, on screen and painted.
    QStackedWidget window;
    window.resize(1100, 900);
    auto *from = new QWidget;
    window.addWidget(from);
    window.show();
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);

    double openBusy = 0;
    double scrollBusy = 0;
    qint64 openStall = 0;
    for (auto _ : state) {
        bench::StallMeter meter;
        auto *screen = new AiDialogScreen(services, id, std::nullopt);
        window.addWidget(screen);
        window.setCurrentWidget(screen);
        while (!screen->body() || screen->body()->shownExchangeCount() < 50)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        QCoreApplication::processEvents();
        openBusy = std::max(openBusy, meter.longestBusyMs());
        openStall = std::max(openStall, meter.longestMs());
        state.PauseTiming();
        meter.reset();
        QScrollBar *bar = screen->body()->scrollArea()->verticalScrollBar();
        for (int value = 0; value <= bar->maximum(); value += 400) {
            bar->setValue(value);
            QCoreApplication::processEvents();
        }
        scrollBusy = std::max(scrollBusy, meter.longestBusyMs());
        state.counters["content_px"] = double(bar->maximum());
        window.setCurrentWidget(from);
        window.removeWidget(screen);
        delete screen;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["open_longest_ui_busy_ms"] = openBusy;
    state.counters["open_longest_ui_stall_ms"] = double(openStall);
    state.counters["scroll_longest_ui_busy_ms"] = scrollBusy;
    bench::await(source->close());
}
BENCHMARK(BM_FiftyExchangeConversationOpensAndScrolls)->Unit(benchmark::kMillisecond)->Iterations(3);

// Storing a conversation of 50 long exchanges again, as the conversation does after each answer
// (the stored record updated with the new list). The counters give the UI thread's processor time
// in the call that starts the store and the longest stretch in which it did not come round to its
// event loop until the store is done; the rest runs on the SQL worker.
static void BM_FiftyExchangeConversationStoredAfterAnswer(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("quorvel_2.db"));
    auto source = std::make_shared<DatabaseDataSource>(path);
    bench::await(source->initWith(path));
    auto repository = std::make_shared<AiDialogDataRepository>(source);
    const QDateTime now(QDate(2024, 3, 5), QTime(12, 0));
    AiDialogData dialog = fiftyExchanges(now);
    const qint64 id = bench::await(repository->saveObject(dialog));
    dialog = dialog.copyWith({ .internalId = id });

    double startBusy = 0;
    double longestBusy = 0;
    int round = 0;
    for (auto _ : state) {
        const AiDialogData copy = dialog.copyWith({ .changedDate = now.addSecs(++round) });
        bench::StallMeter meter;
        bool done = false;
        const qint64 before = bench::StallMeter::threadCpuMicroseconds();
        auto store = [](std::shared_ptr<AiDialogDataRepository> to, AiDialogData data,
                        bool &finished) -> QCoro::Task<> {
            co_await to->saveObject(data);
            finished = true;
        }(repository, copy, done);
        startBusy = std::max(startBusy, double(bench::StallMeter::threadCpuMicroseconds() - before) / 1000.0);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        longestBusy = std::max(longestBusy, meter.longestBusyMs());
    }
    state.counters["start_ui_ms"] = startBusy;
    state.counters["longest_ui_busy_ms"] = longestBusy;
    bench::await(source->close());
}
BENCHMARK(BM_FiftyExchangeConversationStoredAfterAnswer)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    // As the program does, before any thread runs.
    SystemTimeZone::pin();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
