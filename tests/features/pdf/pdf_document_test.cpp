/*
 * Builds whole PDF documents and checks the text that pdftotext extracts from them. Tests seed the
 * database, call pdf() with a list type and the route's string arguments, and turn the bytes into
 * trimmed lines with textOf(). Blocks are then checked by their relative order with expectOrder(),
 * or by their absence with lineOf() returning -1. Row titles double as the uuids given to the
 * seeding helpers, so they can be searched for directly.
 */
#include "core/domain/model/qv_context.h"
#include "pdf_fixture.h"

#include <QtCore/QDir>

using testing_support::await;

namespace {

class PdfDocumentTest : public PdfTest
{
protected:
    void SetUp() override
    {
        // Must run before the skip: googletest still calls TearDown() after a skipped SetUp(), and
        // that removes what the base set up here.
        PdfTest::SetUp();
        if (!hasPdfToText())
            GTEST_SKIP() << "pdftotext is not installed";
    }
    // Index of the first line that contains `text`, or -1.
    static int lineOf(const QStringList &lines, const QString &text, int from = 0)
    {
        // Matches part of a line and respects case, so "project" does not hit a line reading
        // "Project".
        for (int i = from; i < lines.size(); ++i)
            if (lines[i].contains(text))
                return i;
        return -1;
    }
    // The texts appear in this order.
    static void expectOrder(const QStringList &lines, const QStringList &texts)
    {
        int previous = -1;
        for (const QString &text : texts) {
            // Searching from the line after the last hit means each text needs a line of its own,
            // and a text listed twice must occur twice. A missing text gives -1, which fails the
            // check below and restarts the next search at the top.
            const int index = lineOf(lines, text, previous + 1);
            EXPECT_GT(index, previous) << text.toStdString() << " in\n" << lines.join('\n').toStdString();
            previous = index;
        }
    }
};

TEST_F(PdfDocumentTest, AProjectShowsItsBlocksInOrderAndLeavesEmptyOnesOut)
{
    project("garden", { { QStringLiteral("memo"), QStringLiteral("Raised beds first") } });
    taskIn("garden", "Dig the beds");
    taskIn("garden", "Buy seeds", { { QStringLiteral("memo"), QStringLiteral("Tomatoes and beans") } });
    taskIn("garden", "Order soil", completed());
    const QByteArray bytes = pdf(PdfListType::project, { "garden" });
    EXPECT_EQ(pageCount(bytes), 1);
    const QStringList lines = textOf(bytes);
    // Three tasks are stored, but the heading says "2 tasks" because the completed one is counted
    // out and follows under its own heading. Buy seeds comes before Dig the beds although it was
    // added later.
    expectOrder(lines,
                { "Quorvel", "Project", "garden", "Raised beds first", "2 tasks", "Buy seeds",
                  "Tomatoes and beans", "Dig the beds", "Completed", "Order soil" });
    EXPECT_EQ(lineOf(lines, "Also available"), -1);
    EXPECT_EQ(lineOf(lines, "project"), -1); // no project block: projects are not listed here

    // Without tasks: the header and the parent block only.
    project("empty");
    const QStringList empty = textOf(pdf(PdfListType::project, { "empty" }));
    // Compares the full list of lines, so any stray heading or empty block would fail.
    EXPECT_EQ(empty, (QStringList { "Quorvel", "Project", "empty" }));
}

TEST_F(PdfDocumentTest, ALongListFlowsOverSeveralPages)
{
    project("big");
    // Zero padding to three digits (7 becomes "Task 007") makes text order equal number order and
    // keeps one title from being part of another.
    for (int i = 0; i < 120; ++i)
        taskIn("big", QStringLiteral("Task %1").arg(i, 3, 10, QLatin1Char('0')));
    const QByteArray bytes = pdf(PdfListType::project, { "big" });
    // A lower bound, so small changes in row height do not break the test.
    EXPECT_GE(pageCount(bytes), 3);
    const QStringList lines = textOf(bytes);
    expectOrder(lines, { "120 tasks", "Task 000", "Task 060", "Task 119" });
}

TEST_F(PdfDocumentTest, TheDailyPlanNamesTomorrowButNotADayTwoWeeksAway)
{
    dated("Water the plants", { .end = at(6, 9) });
    // The fixture's clock stands on 5 March 2024, so the 6th is tomorrow and the 19th, used below,
    // is 14 days away.
    const QStringList tomorrow = textOf(pdf(PdfListType::dailyPlan, { "2024-03-06T09:00:00" }));
    expectOrder(tomorrow, { "Quorvel", "Daily plan", "Tomorrow, ", "1 task", "Water the plants" });
    const QStringList later = textOf(pdf(PdfListType::dailyPlan, { "2024-03-19T09:00:00" }));
    EXPECT_EQ(lineOf(later, "Tomorrow"), -1);
    EXPECT_EQ(lineOf(later, "Today"), -1);
    EXPECT_NE(lineOf(later, "19"), -1);
}

TEST_F(PdfDocumentTest, AContextShowsItsMemoAndItsTasksAndProjects)
{
    object(QStringLiteral("Context"), "flat", { { QStringLiteral("memo"), QStringLiteral("At home") } });
    // The value returned by task() identifies the row to link, and the list holds the uuids of its
    // contexts.
    link(QStringLiteral("Task"), task("Fix the tap"), { "flat" });
    link(QStringLiteral("Project"), project("Move"), { "flat" });
    const QStringList lines = textOf(pdf(PdfListType::context, { "flat" }));
    expectOrder(lines, { "Context", "flat", "At home", "1 task", "Fix the tap", "1 project", "Move" });
}

TEST_F(PdfDocumentTest, FavouritesLeaveCompletedTasksOutAndHaveNoCompletedBlock)
{
    const ColumnMap favorite { { QStringLiteral("favorite"), 1 } };
    task("Call the bank", favorite);
    task("Paid the rent", with(favorite, completed()));
    const QStringList lines = textOf(pdf(PdfListType::favorites));
    // The title is expected after the row because that is where it turns up in the extracted text
    // for this document.
    expectOrder(lines, { "1 task", "Call the bank", "Favorites" });
    EXPECT_EQ(lineOf(lines, "Paid the rent"), -1);
    EXPECT_EQ(lineOf(lines, "Completed"), -1);
}

TEST_F(PdfDocumentTest, TheTimeTrackerShowsItsTotalAndAWeekWithoutTimingsOnlyTheHeader)
{
    task("Write the report");
    timing("Write the report", QVObjectType::task, at(5, 8), at(5, 9, 30));
    // The arguments are a day and a view type by number: "0" selects the day view and "1" the week
    // view, which the manager reports afterwards.
    const QStringList day = textOf(pdf(PdfListType::timeTracker, { "2024-03-05T00:00:00", "0" }));
    // The duration is listed twice on purpose: once for the total and once, on a later line, for
    // the task's row.
    expectOrder(
        day, { "Quorvel", "Time tracked for the day", "01:30:00", "1 task", "Write the report", "01:30:00" });
    EXPECT_EQ(manager->timeTrackerViewType(), TimeTrackerViewType::day);

    const QStringList empty = textOf(pdf(PdfListType::timeTracker, { "2024-04-10T00:00:00", "1" }));
    EXPECT_EQ(empty, QStringList { "Quorvel" });
    EXPECT_EQ(manager->timeTrackerViewType(), TimeTrackerViewType::week);
    // Without arguments the result is the header alone as well, even though a timing is stored.
    EXPECT_EQ(textOf(pdf(PdfListType::timeTracker)), QStringList { "Quorvel" });
}

TEST_F(PdfDocumentTest, BadArgumentsFailTheDocument)
{
    // The day is valid here, so it is the view type "3" that makes the export throw.
    EXPECT_ANY_THROW(pdf(PdfListType::timeTracker, { "2024-03-05T00:00:00", "3" }));
    EXPECT_ANY_THROW(pdf(PdfListType::dailyPlan, { "soon" }));
    // An inbox export always lists the inbox, whatever uuid the route carried.
    task("In the inbox");
    const QStringList inbox = textOf(pdf(PdfListType::vornBox, { "vorn_box" }));
    EXPECT_NE(lineOf(inbox, "In the inbox"), -1);
}

} // namespace
