// One long answer of the assistant (six paragraphs with source tags, a 12-row table, a 25-line code
// block) on its way to the screen: the markdown turned into a styled document, the document laid
// out at the conversation's width, and the whole viewer built and measured as the conversation
// builds it, one answer per event-loop turn.
#include "core/presentation/widgets/markdown_document.h"
#include "features/ai/ai_answer_widgets.h"

#include <QtWidgets/QApplication>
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

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
