/*
 * Checks the texts that list rows and section headings show, and the paging of long lists. The
 * formatters are called directly with dates or counts, and whole English strings are compared, so
 * a change in wording or punctuation shows up here. Section titles are worked out from hand-made
 * rows of several types that differ only in their cancelled flag. The paging test runs the mixin
 * in a loop until it reports that nothing is left, recording each range it asks for.
 */
#include "features/lists/common/child_count_formatter.h"
#include "features/lists/common/lazy_task_item_info.h"
#include "features/lists/common/list_dates_formatter.h"
#include "features/lists/common/load_more_data_mixin.h"
#include "features/lists/common/section_title_helper.h"
#include "features/lists/common/task_row_completion.h"
#include "support/objects_fixture.h"
#include "support/test_support.h"

using RowTextsTest = ObjectsTest;

// Relative words depend on the fixture's clock: the 5th is today, so the 4th reads as Yesterday
// and the 6th as Tomorrow, while the 9th and 12th are written out as dates.
TEST_F(RowTextsTest, DatesTextOfARow)
{
    struct Case
    {
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
        // Each flag governs the time of its own date only: 9:00 to 18:00 without the end time
        // becomes "from 9:00". A flag for an absent date adds nothing, as in "Starts Tomorrow",
        // where endTime is true.
        bool startTime;
        bool endTime;
        const char *expected;
    };
    const std::vector<Case> cases = {
        { {}, {}, true, true, "" },
        { {}, at(9, 18), true, true, "Due 9.03.2024, 18:00" },
        { {}, at(5, 18), true, false, "Today" },
        { at(5, 9), at(5, 18), true, true, "Today, 9:00 – 18:00" },
        { at(5, 9), at(5, 18), true, false, "Today, from 9:00" },
        { at(6, 9), at(6, 18), false, true, "Tomorrow, until 18:00" },
        { at(6, 9), at(6, 18), false, false, "Tomorrow" },
        // Different days carry no relative words, even today.
        { at(5, 9), at(6, 18), true, true, "5.03.2024, 9:00 – 6.03.2024, 18:00" },
        { at(5, 9), at(6, 18), false, false, "5.03.2024 – 6.03.2024" },
        { at(4, 9), {}, true, true, "Started Yesterday, 9:00" },
        { at(5, 9), {}, true, true, "Starts today at 9:00" },
        { at(6, 9), {}, true, true, "Starts tomorrow at 9:00" },
        { at(6, 9), {}, false, true, "Starts Tomorrow" },
        { at(12, 9), {}, true, true, "Starts 12.03.2024, 9:00" },
    };
    const ListDatesFormatter dates(*deviceSettings);
    for (const Case &c : cases)
        EXPECT_EQ(dates.formatTimeRange(c.start, c.end, c.startTime, c.endTime),
                  QString::fromUtf8(c.expected))
            << c.expected;
}

// Parts that count zero are left out, so 0 contexts, 2 projects and 5 tasks give two parts. When
// every part is zero a fixed text takes over: "No tasks" for projects and contexts, "No projects"
// for folders.
TEST_F(RowTextsTest, CountLines)
{
    const ChildCountFormatter formatter;
    EXPECT_EQ(formatter.formatProjectCountTitle(0), "No tasks");
    EXPECT_EQ(formatter.formatProjectCountTitle(1), "1 task");
    EXPECT_EQ(formatter.formatContextCountTitle(0, 2, 5), "2 projects, 5 tasks");
    EXPECT_EQ(formatter.formatContextCountTitle(1, 0, 0), "1 context");
    EXPECT_EQ(formatter.formatContextCountTitle(0, 0, 0), "No tasks");
    EXPECT_EQ(formatter.formatFolderCountTitle(2, 0), "2 categories");
    EXPECT_EQ(formatter.formatFolderCountTitle(1, 3), "1 category, 3 projects");
    EXPECT_EQ(formatter.formatFolderCountTitle(0, 0), "No projects");
}

TEST_F(RowTextsTest, DoneSectionTitle)
{
    // Every kind of done row, light or full, tells its own status.
    const std::vector<std::pair<const char *, std::function<ListItemRef(bool)>>> kinds = {
        { "task",
          [](bool cancelled) {
              auto item = std::make_shared<TaskItemInfo>();
              item->cancelled = cancelled;
              return ListItemRef(item);
          } },
        { "light task",
          [](bool cancelled) {
              auto item =
                  std::make_shared<LazyTaskItemInfo>(QVTask(), std::make_shared<const TaskRowsContext>());
              // The flag is set on the row after it was built from an empty task, so the title has
              // to come from the row itself.
              item->cancelled = cancelled;
              return ListItemRef(item);
          } },
        { "project",
          [](bool cancelled) {
              auto item = std::make_shared<ProjectItemInfo>();
              item->cancelled = cancelled;
              return ListItemRef(item);
          } },
        { "folder",
          [](bool cancelled) {
              auto item = std::make_shared<FolderItemInfo>();
              item->cancelled = cancelled;
              return ListItemRef(item);
          } },
    };
    for (const auto &[name, row] : kinds) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SectionTitleHelper::generateCompletedSectionTitle({ row(true), row(true) }), "Cancelled");
        EXPECT_EQ(SectionTitleHelper::generateCompletedSectionTitle({ row(false) }), "Completed");
        EXPECT_EQ(SectionTitleHelper::generateCompletedSectionTitle({ row(false), row(true) }),
                  "Completed and cancelled");
    }
    // An empty list holds no row that is not cancelled, so it gets the title of an all-cancelled
    // one.
    EXPECT_EQ(SectionTitleHelper::generateCompletedSectionTitle({}), "Cancelled");
    // A row without a status is never cancelled.
    EXPECT_EQ(SectionTitleHelper::generateCompletedSectionTitle({ std::make_shared<ContextItemInfo>() }),
              "Completed");
}

namespace {
// Coroutine parameters are copied into its frame, so the list is passed as a pointer and must
// outlive the task.
QCoro::Task<> record(QList<std::pair<int, int>> *ranges, int start, int end)
{
    ranges->append({ start, end });
    co_return;
}
} // namespace

// With 60 objects the loads ask for 0–25, 25–50 and 50–60, and page ends at 2 because it does not
// advance after the last load. Exactly 25 objects need no second, empty load.
TEST(LoadMoreData, HandsOutPagesOf25)
{
    struct Case
    {
        int objects;
        QList<std::pair<int, int>> ranges;
        int lastPage;
    };
    const std::vector<Case> cases = {
        { 60, { { 0, 25 }, { 25, 50 }, { 50, 60 } }, 2 },
        { 25, { { 0, 25 } }, 0 },
        { 0, { { 0, 0 } }, 0 },
    };
    for (const Case &c : cases) {
        LoadMoreDataMixin<int> mixin;
        mixin.allObjects = QList<int>(c.objects, 0);
        QList<std::pair<int, int>> ranges;
        // hasMoreData starts out true, so even an empty list loads once, with the range 0 to 0.
        while (mixin.hasMoreData)
            testing_support::await(
                mixin.loadMoreData([&ranges](int start, int end) { return record(&ranges, start, end); }));
        EXPECT_EQ(ranges, c.ranges) << c.objects;
        EXPECT_EQ(mixin.page, c.lastPage) << c.objects;
        mixin.resetPage();
        EXPECT_TRUE(mixin.hasMoreData);
        EXPECT_EQ(mixin.page, 0);
    }
}
