/*
 * Checks the arithmetic between items, sections and list rows, the row keys, the rule for when two
 * rows count as the same, and the diff that names the rows to animate. The layout formulas come
 * first because the diff's results are row numbers, which also count the list header and the
 * section headers. sectionsAt() and the fixtures build the inputs, and most tests run a table of
 * cases through one static function.
 */
#include "core/presentation/widgets/lists/list_helper.h"
#include "list_fixtures.h"

#include <gtest/gtest.h>

using namespace list_fixtures;

namespace {

// The ids follow the position alone, so two calls with equally many starts describe the same
// sections even if the starts differ. The diff cases rely on this.
QList<ListSection> sectionsAt(const QList<int> &starts)
{
    QList<ListSection> sections;
    for (int k = 0; k < starts.size(); ++k)
        sections.append(section(QStringLiteral("s%1").arg(k), starts.at(k)));
    return sections;
}

} // namespace

// The row layout: header row, then each section's header followed by its items.
TEST(ListHelperTest, RowLayoutFormulas)
{
    struct Case
    {
        bool header;
        int items;
        QList<int> starts;
        // The expected total, then the row of each section's header by section, then the row of
        // each item by item index.
        int rowCount;
        QList<int> sectionRows;
        QList<int> itemRows;
    };
    // With a header, 5 items and starts 0 and 2, the rows are: header 0, first section 1, items 2
    // and 3, second section 4, items 5 to 7. That makes 1 + 5 + 2 = 8 rows.
    const Case cases[] = {
        { false, 0, {}, 0, {}, {} },
        { true, 0, { 0 }, 0, { 1 }, {} }, // no items: no rows at all, not even the header
        { false, 3, {}, 3, {}, { 0, 1, 2 } },
        { true, 3, {}, 4, {}, { 1, 2, 3 } },
        { false, 5, { 0, 2 }, 7, { 0, 3 }, { 1, 2, 4, 5, 6 } },
        { true, 5, { 0, 2 }, 8, { 1, 4 }, { 2, 3, 5, 6, 7 } },
        { true, 4, { 1, 3 }, 7, { 2, 5 }, { 1, 3, 4, 6 } }, // items before the first section
        { false, 3, { 0, 3 }, 5, { 0, 4 }, { 1, 2, 3 } }, // a section that starts at the end
    };
    for (const Case &c : cases) {
        const QList<ListSection> sections = sectionsAt(c.starts);
        SCOPED_TRACE(testing::Message()
                     << "header " << c.header << ", items " << c.items << ", sections " << c.starts.size());
        EXPECT_EQ(ListHelper::rowCount(c.header, c.items, int(sections.size())), c.rowCount);
        // A section's row is its start plus its position plus one for the list header: start 3 at
        // position 1 gives 5. The item count is not passed in, so the case without items still
        // expects row 1.
        EXPECT_EQ(ListBuilderHelper::listIndexesFrom(c.header, c.starts), c.sectionRows);
        for (int i = 0; i < c.items; ++i) {
            // Checked in both directions, so the two functions must stay inverse to each other on
            // item rows.
            EXPECT_EQ(ListHelper::rowIndexOfItem(c.header, i, sections), c.itemRows.at(i));
            EXPECT_EQ(ListHelper::itemIndexFrom(c.header, c.itemRows.at(i), sections), i);
        }
        // A section-header row gives the first item of its section.
        for (int k = 0; k < c.starts.size() && c.items > 0; ++k)
            EXPECT_EQ(ListHelper::itemIndexFrom(c.header, c.sectionRows.at(k), sections), c.starts.at(k));
    }
}

TEST(ListHelperTest, SectionOfAnItem)
{
    // The first section starts at item 1 and the second at 3, so item 2 still belongs to the
    // first. The last section has no upper end, as item 9 shows.
    const QList<ListSection> sections = sectionsAt({ 1, 3 });
    EXPECT_EQ(ListHelper::sectionOfItem(0, sections), 0); // before every section: the first one
    EXPECT_EQ(ListHelper::sectionOfItem(2, sections), 0);
    EXPECT_EQ(ListHelper::sectionOfItem(3, sections), 1);
    EXPECT_EQ(ListHelper::sectionOfItem(9, sections), 1);
    // Without sections there is no index to give, and the result is -1.
    EXPECT_EQ(ListHelper::sectionOfItem(0, {}), -1);
}

TEST(ListHelperTest, RowKeysKeepOccurrencesApart)
{
    auto first = task(QStringLiteral("t"));
    first->isRecurring = true;
    first->completionDate = QDateTime(QDate(2024, 3, 1), QTime(9, 0));
    // A copy of the whole row, so the completion date is the one thing that can make the keys
    // differ.
    auto second = std::make_shared<TaskItemInfo>(*first);
    second->completionDate = QDateTime(QDate(2024, 3, 2), QTime(9, 0));
    EXPECT_NE(ListHelper::rowKey(*first), ListHelper::rowKey(*second));
    EXPECT_TRUE(ListHelper::rowKey(*first).startsWith(QStringLiteral("t_")));

    auto plain = task(QStringLiteral("p"));
    plain->completionDate = first->completionDate; // not recurring: the uuid alone
    EXPECT_EQ(ListHelper::rowKey(*plain), QStringLiteral("p"));
}

TEST(ListHelperTest, SameRowRules)
{
    // Each variant below copies this row and changes one property, so a failing case points to one
    // rule.
    auto a = task(QStringLiteral("a"), QStringLiteral("today"));
    auto completed = std::make_shared<TaskItemInfo>(*a);
    completed->completed = true;
    auto skipped = std::make_shared<TaskItemInfo>(*a);
    skipped->isSkipped = true;
    auto redated = std::make_shared<TaskItemInfo>(*a);
    redated->datesInfo = DatesInfo { .datesTitle = QStringLiteral("tomorrow") };
    auto sameText = std::make_shared<TaskItemInfo>(*a);
    // The copy has its own datesInfo, present because a was built with a date text.
    sameText->datesInfo->startDate = QDateTime::currentDateTime(); // not part of the comparison
    auto other = task(QStringLiteral("b"), QStringLiteral("today"));
    auto asProject = project(QStringLiteral("a"));

    struct Case
    {
        const char *what;
        // A reference, so that rows of different classes fit in one table without being cut down
        // to the base class. The rows are owned by the variables above.
        const ListItemInfo &newRow;
        int oldIndex;
        int newIndex;
        bool same;
    };
    const Case cases[] = {
        { "other uuid", *other, 0, 0, false },
        { "other class", *asProject, 0, 0, false },
        { "completed", *completed, 0, 0, false },
        { "skipped", *skipped, 0, 0, false },
        { "new date text in place", *redated, 2, 2, true },
        { "new date text, moved", *redated, 2, 3, false },
        { "dates equal by text and status", *sameText, 2, 3, true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ListHelper::isSameRow(*a, c.oldIndex, c.newRow, c.newIndex), c.same) << c.what;
}

// The differencing gives exactly the rows to animate.
TEST(ListHelperTest, DiffGivesTheRowsThatAppearedOrDisappeared)
{
    const QList<ListItemRef> abcde = tasks(QStringLiteral("abcde"));
    // The items are shared as const, so the change is made on a copy. The static cast holds
    // because tasks() creates nothing but TaskItemInfo.
    auto completedB =
        std::make_shared<TaskItemInfo>(*std::static_pointer_cast<const TaskItemInfo>(abcde.at(1)));
    completedB->completed = true;
    QList<ListItemRef> withCompletedB = abcde;
    withCompletedB[1] = completedB;
    // Reuses the same row objects, so nothing but the order differs from abcde.
    const QList<ListItemRef> exchanged { abcde.at(0), abcde.at(2), abcde.at(1), abcde.at(3), abcde.at(4) };
    const QList<ListItemRef> withoutC { abcde.at(0), abcde.at(1), abcde.at(3), abcde.at(4) };
    QList<ListItemRef> withX = abcde;
    // Places x between d and e. With the list header and sections at 0 and 3 its new row is 4 + 1
    // + 2 = 7.
    withX.insert(4, task(QStringLiteral("x")));

    struct Case
    {
        const char *what;
        bool header;
        QList<ListItemRef> oldItems;
        QList<ListSection> oldSections;
        QList<ListItemRef> newItems;
        QList<ListSection> newSections;
        // Old row numbers in descending order, so taking one row out does not shift those still to
        // be removed. The flag is true for a section header: in the last case row 4 is the header
        // and rows 5 to 7 its items.
        std::vector<RemoveOperation> removals;
        // New row numbers in ascending order, so each position already counts the rows inserted
        // before it.
        std::vector<int> insertions;
    };
    const Case cases[] = {
        { "nothing changed", true, abcde, sectionsAt({ 0, 3 }), abcde, sectionsAt({ 0, 3 }), {}, {} },
        { "one row removed", false, abcde, {}, withoutC, {}, { { 2, false } }, {} },
        { "one row removed, header and sections",
          true,
          abcde,
          sectionsAt({ 0, 3 }),
          withoutC,
          sectionsAt({ 0, 2 }),
          { { 4, false } },
          {} },
        { "one row inserted into the second section",
          true,
          abcde,
          sectionsAt({ 0, 3 }),
          withX,
          sectionsAt({ 0, 3 }),
          {},
          { 7 } },
        { "completed in place", false, abcde, {}, withCompletedB, {}, { { 1, false } }, { 1 } },
        { "neighbours exchanged", false, abcde, {}, exchanged, {}, { { 1, false } }, { 2 } },
        { "section replaced by another: headers rebuilt, not animated",
          false,
          abcde,
          sectionsAt({ 0, 3 }),
          abcde,
          { section(QStringLiteral("s0"), 0), section(QStringLiteral("other"), 3) },
          {},
          {} },
        { "a section added with its rows",
          true,
          tasks(QStringLiteral("ab")),
          sectionsAt({ 0 }),
          abcde,
          sectionsAt({ 0, 2 }),
          {},
          { 4, 5, 6, 7 } },
        { "a section removed with its rows",
          true,
          abcde,
          sectionsAt({ 0, 2 }),
          tasks(QStringLiteral("ab")),
          sectionsAt({ 0 }),
          { { 7, false }, { 6, false }, { 5, false }, { 4, true } },
          {} },
    };
    for (const Case &c : cases) {
        // The new list is passed before the old one, the reverse of the order in the table.
        const ListUpdateResult result =
            ListHelper::calculateDiff(c.header, c.newItems, c.newSections, c.oldItems, c.oldSections);
        EXPECT_EQ(result.removals, c.removals) << c.what;
        EXPECT_EQ(result.insertions, c.insertions) << c.what;
    }
}

TEST(ListHelperTest, DateTextChangesAnimateOnlyRowsThatShifted)
{
    // b and d get new date texts; a row before d goes away, so d shifts and is animated; b stays.
    const QList<ListItemRef> before { task("a", "1"), task("b", "1"), task("c", "1"), task("d", "1") };
    // b keeps index 1, so its new text alone does not make it another row. d goes from 3 to 2 with
    // a new text and no longer matches, so it is removed at 3 and inserted at 2.
    const QList<ListItemRef> after { before.at(0), task("b", "2"), task("d", "2") };
    const ListUpdateResult result = ListHelper::calculateDiff(false, after, {}, before, {});
    EXPECT_EQ(result.removals, (std::vector<RemoveOperation> { { 3, false }, { 2, false } }));
    EXPECT_EQ(result.insertions, (std::vector<int> { 2 }));
}
