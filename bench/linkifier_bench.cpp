// Finding the links in a task's title or memo: the card does it on the interface thread, and texts
// of any length arrive through sync.
#include "core/domain/util/linkifier.h"

#include <benchmark/benchmark.h>

namespace {

QString textOf(qsizetype size, bool withLinks)
{
    // Words without any address, or a sentence with a web address, an e-mail address and an address
    // of another scheme every 40 characters.
    const QString piece = withLinks ? QStringLiteral("see https://e.org/x me@e.org app://x ")
                                    : QStringLiteral("plain words, no address at all; ");
    QString text;
    text.reserve(size + piece.size());
    while (text.size() < size)
        text += piece;
    text.truncate(size);
    return text;
}

} // namespace

static void BM_Linkify(benchmark::State &state)
{
    const QString text = textOf(state.range(0), state.range(1) != 0);
    qsizetype elements = 0;
    for (auto _ : state) {
        const LinkifyElements result = linkify(text);
        elements = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["elements"] = double(elements);
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_Linkify)
    ->ArgNames({ "chars", "links" })
    ->ArgsProduct({ { 10 * 1024, 250 * 1000, 1024 * 1024 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);

// One run of letters without a space: the text that made the address patterns backtrack.
static void BM_LinkifyOneWord(benchmark::State &state)
{
    const QString text(state.range(0), QLatin1Char('a'));
    for (auto _ : state)
        benchmark::DoNotOptimize(linkify(text));
}
BENCHMARK(BM_LinkifyOneWord)
    ->Arg(10 * 1024)
    ->Arg(250 * 1000)
    ->Arg(1024 * 1024)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
