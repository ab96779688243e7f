/*
 * Stores a conversation of 50 long answers, opens it by its id and prints how long the screen
 * takes to show it and how long the event loop was held up while opening and while scrolling. A
 * zero-interval timer does the second part: it ticks whenever the loop is free, so the widest gap
 * between two ticks is the longest step.
 */
#include "ai_dialog_fixture.h"
#include "core/data/settings/test_device_settings.h"
#include "core/domain/model/ai_dialog_data.h"
#include "core/domain/util/uuid_generator.h"
#include "features/ai/ai_answer_widgets.h"
#include "features/ai/ai_dialog_body.h"
#include "features/ai/ai_dialog_screen.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <cstdio>

using testing_support::await;

namespace {

// A long answer: paragraphs, a table, a code block and source tags.
QString longAnswer(int index)
{
    QString text;
    for (int p = 0; p < 6; ++p)
        text += QStringLiteral("Paragraph %1 of answer %2 explains one more step of the plan in some detail, "
                               "with a source [1] and another [2] for the curious reader.\n\n")
                    .arg(p)
                    .arg(index);
    text += QStringLiteral("| Day | Focus | Time |\n|---|---|---|\n");
    // Values follow from the row number: row 0 gives item 0 and 10 min, row 11 gives item 77 and
    // 65 min.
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

} // namespace

// Figures for the closing note, not a pass/fail timing: QV_AI_MEASURE=1 prints them.
TEST_F(AiDialogTest, AFiftyExchangeConversationOpensAndScrollsInShortSteps)
{
    if (qEnvironmentVariableIsEmpty("QV_AI_MEASURE"))
        GTEST_SKIP() << "set QV_AI_MEASURE=1 to measure";
    QList<AiResponseData> responses;
    for (int i = 0; i < 50; ++i)
        responses.append(
            { QStringLiteral("Question %1 about the plan?").arg(i),
              longAnswer(i),
              { QStringLiteral("https://a.org/%1").arg(i), QStringLiteral("https://b.org/%1").arg(i) } });
    AiDialogData dialog(responses, clockNow);
    dialog.uuid = newUuidV4();
    dialog.changedDate = clockNow;
    const qint64 id = await(repository->saveObject(dialog));

    QElapsedTimer single;
    single.start();
    {
        // Building a viewer alone does not show the cost of laying out its text, so the height is
        // asked for as well. The scope destroys the viewer before the screen is timed.
        AiMarkdownViewer viewer(longAnswer(0), {});
        viewer.heightForWidth(1000);
    }
    const qint64 oneViewer = single.elapsed();

    QElapsedTimer clock;
    qint64 longest = 0;
    qint64 last = 0;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = qMax(longest, now - last);
        last = now;
    });
    // The clock has to run before the probe and the screen's constructor, because the first gap is
    // counted from zero and so includes the construction.
    clock.start();
    probe.start();
    AiDialogScreen screen(services(), id, std::nullopt);
    screen.resize(1100, 900);
    screen.show();
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return screen.body() && screen.body()->shownExchangeCount() == 50; }, 60000));
    const qint64 opened = clock.elapsed();
    // Kept aside before the reset, so that scrolling gets a maximum of its own.
    const qint64 openLongest = longest;
    longest = 0;
    QScrollBar *bar = screen.body()->scrollArea()->verticalScrollBar();
    for (int value = 0; value <= bar->maximum(); value += 400) {
        bar->setValue(value);
        // Lets the repaint and the probe's tick happen between two positions; without it the whole
        // scroll would count as one gap.
        QCoreApplication::processEvents();
    }
    std::printf("one answer's viewer built and measured in %lld ms\n", oneViewer);
    std::printf("50 exchanges: shown after %lld ms, longest UI step while opening %.1f ms, while scrolling "
                "%.1f ms (content height %d px)\n",
                opened, openLongest / 1e6, longest / 1e6, bar->maximum());
}
