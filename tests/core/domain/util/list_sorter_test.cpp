/*
 * Checks how ListSorter orders tasks, folders and contexts, first against expected lists written
 * by hand and then against std::stable_sort or a second way of sorting the same random data. The
 * random tests compare uuids or the objects themselves, since titles repeat there. Keys from
 * ListSorter::keyOf stand at the same index as their objects, which lets a sorted list of indexes
 * be read as the expected order. The random lists come from fixed seeds, so a failing run can be
 * repeated with the same build.
 */
#include "core/domain/util/list_sorter.h"
#include "support/objects_fixture.h"

#include <QtCore/QRandomGenerator>

#include <ctime>
#include <numeric>

using ObjectRef = std::shared_ptr<QVObject>;

class ListSorterTest : public ObjectsTest
{
protected:
    // Copies the task to the heap behind the base type, so that tasks and folders can stand in one
    // list.
    static ObjectRef shared(const QVTask &value) { return std::make_shared<QVTask>(value); }
    static ObjectRef folder(const QString &uuid, QDateTime created = at(1))
    {
        return std::make_shared<QVFolder>(object<QVFolder>(uuid, created));
    }
    // Positions that were never given (nullopt) and an empty list of positions are different
    // inputs, so the default is nullopt rather than an empty list.
    static QVSorting sorting(QVSortingType type, std::optional<QStringList> listItems = std::nullopt)
    {
        QVSorting value;
        value.type = type;
        value.listItems = std::move(listItems);
        return value;
    }
};

TEST_F(ListSorterTest, OrdersByTheRuleAndTheStoredOrder)
{
    // Base for creation times that differ by less than a second: +500 ms and +900 ms fall in the
    // same second, -1 s in the one before.
    const QDateTime second = at(2, 10);
    struct Case
    {
        const char *name;
        QList<ObjectRef> objects;
        std::optional<QVSorting> sorting;
        QStringList expected;
    };
    // In the first case "a" is created 400 ms after "b" but within the same second, so the title
    // decides and "a" comes first. In the manual case the rule alone gives f, t1, t2, t3; the
    // named t1 and t2 hold the second and third places and share them out in the listed order, t2
    // before t1, while f and t3 do not move. Among equal numbers the one with fewer leading zeros
    // goes first, so "Context 2" precedes "Context 02".
    const std::vector<Case> cases = {
        { "same second by title, else oldest first",
          { shared(task("b", {}, {}, second.addMSecs(500))), shared(task("a", {}, {}, second.addMSecs(900))),
            shared(task("c", {}, {}, second.addSecs(-1))) },
          std::nullopt,
          { "c", "a", "b" } },
        { "folders first, a task with an end before undated ones, undated oldest first",
          { shared(task("undated-new", {}, {}, at(3))), shared(task("undated-old", {}, {}, at(2))),
            shared(task("due", {}, at(9), at(4))), folder("folder", at(4)) },
          std::nullopt,
          { "folder", "due", "undated-old", "undated-new" } },
        { "equal ends: earlier start first, no start before any start",
          { shared(task("late", at(4, 9), at(6, 18))), shared(task("early", at(3, 9), at(6, 18))),
            shared(task("none", {}, at(6, 18))) },
          sorting(QVSortingType::creationDateAsc),
          { "none", "early", "late" } },
        { "manual order of named objects; the others keep their rule places",
          { shared(task("t1", {}, {}, at(2))), shared(task("t2", {}, {}, at(3))),
            shared(task("t3", {}, {}, at(4))), folder("f") },
          sorting(QVSortingType::manually, QStringList { "t2", "t1" }),
          { "f", "t2", "t1", "t3" } },
        { "manual type without positions: equal ends ignore the starts",
          { shared(task("b", at(4, 9), at(6, 18), at(1))), shared(task("a", at(3, 9), at(6, 18), at(1))) },
          sorting(QVSortingType::manually, QStringList {}),
          { "a", "b" } },
        { "alphabetically by code units",
          { shared(task("apple")), shared(task("Zebra")), shared(task("Apple")) },
          sorting(QVSortingType::alphabetically),
          { "Apple", "Zebra", "apple" } },
        { "alphabetically, a run of digits by its number",
          { shared(task("Context 10")), shared(task("Context 2")), shared(task("Context 02")),
            shared(task("Context 1")), shared(task("Context")) },
          sorting(QVSortingType::alphabetically),
          { "Context", "Context 1", "Context 2", "Context 02", "Context 10" } },
        { "newest first",
          { shared(task("old", {}, {}, at(1))), shared(task("new", {}, {}, at(3))),
            shared(task("mid", {}, {}, at(2))) },
          sorting(QVSortingType::creationDateDesc),
          { "new", "mid", "old" } },
    };
    for (const Case &c : cases) {
        // The sort changes the list it is given, and the case is const, so it works on a copy.
        QList<ObjectRef> objects = c.objects;
        ListSorter::sort(objects, {}, c.sorting);
        EXPECT_EQ(uuids(objects), c.expected) << c.name;
    }
}

// Titles that share a long beginning are told apart where they first differ; a run of digits that
// difference falls in still compares whole, by its number.
TEST_F(ListSorterTest, TitlesCompareByCodeUnitsAndRunsOfDigitsByNumber)
{
    struct Case
    {
        const char *before;
        const char *after;
    };
    // Each pair is written in its sorted order. "123" and "1203" first differ at 3 against 0,
    // where code units alone would put 1203 first; taken whole, 123 is less than 1203. Leading
    // zeros decide only between equal values: 7 precedes 07, yet 00 precedes 1. The characters /
    // and : sit directly below 0 and above 9, so they test a digit against a non-digit, which goes
    // by code unit.
    const std::vector<Case> cases = {
        { "Task number 9 with a title", "Task number 12 with a title" },
        { "Task number 123", "Task number 1203" },
        { "Task number 12x", "Task number 123" },
        { "Task number 1", "Task number 10" },
        { "Item 07", "Item 007" },
        { "Item 7", "Item 07" },
        { "Item 0", "Item 00" },
        { "Item 00", "Item 1" },
        { "v2.9", "v2.10" },
        { "2024-5-31", "2024-12-1" },
        { "Task 5 a", "Task 5a" },
        { "Task 5", "Task 5 " },
        { "Task x/", "Task x5" },
        { "Task x5", "Task x:" },
        { "Task B", "Task a" },
        { "Zebra", "apple" },
        { "abc", "abcd" },
        { "abcd", "abce" },
        { "", "a" },
        { "99", "100" },
        { "a9b", "a10a" },
        { "Ticket 12 due", "Ticket 0012 due" },
    };
    for (const Case &c : cases) {
        const QString before = QString::fromUtf8(c.before);
        const QString after = QString::fromUtf8(c.after);
        // Both directions and the title against itself are checked, because a comparison that
        // answers "less" both ways would pass the first line alone.
        EXPECT_LT(ListSorter::compareTitles(before, after), 0) << c.before << " | " << c.after;
        EXPECT_GT(ListSorter::compareTitles(after, before), 0) << c.after << " | " << c.before;
        EXPECT_EQ(ListSorter::compareTitles(before, before), 0) << c.before;
    }
}

TEST_F(ListSorterTest, PreConditionGroupsComeFirstAndManualPositionsApplyInsideThem)
{
    QList<QVTask> tasks;
    // The parents alternate in the input, so the groups have to be brought together and are not
    // there from the start.
    for (const auto &[uuid, parent] :
         { std::pair { "a1", "A" }, { "b1", "B" }, { "a2", "A" }, { "b2", "B" } }) {
        QVTask value = task(QLatin1String(uuid));
        value.parentUuid = QLatin1String(parent);
        tasks.append(value);
    }
    // ignore hands the pair on to the sorting itself; less and greater settle it here. Both
    // parents are dereferenced, so each task in the list needs one.
    const ListSorter::PreCondition<QVTask> byParent = [](const QVTask &a, const QVTask &b) {
        const int order = QString::compare(*a.parentUuid, *b.parentUuid);
        return order < 0 ? PreConditionResult::less
                         : (order > 0 ? PreConditionResult::greater : PreConditionResult::ignore);
    };
    // The positions start with b2, but group A still leads. Inside A the list gives a2 before a1,
    // inside B it gives b2 before b1.
    ListSorter::sort(tasks, byParent,
                     sorting(QVSortingType::manually, QStringList { "b2", "a2", "b1", "a1" }));
    EXPECT_EQ(uuids(tasks), (QStringList { "a2", "a1", "b2", "b1" }));
}

// Groups given as numbers order a list as a pre-condition comparing them does: groups first, the rule
// inside each, ties in input order, manual positions (some naming objects not in the list) inside
// each group.
TEST_F(ListSorterTest, GroupNumbersOrderAsAPreConditionOverThem)
{
    // A fixed seed; both ways of sorting start from the same tasks, so the test needs no expected
    // order of its own.
    QRandomGenerator random(17);
    // Six titles for 400 tasks make many ties, and a9, a09 and a10 bring in the comparison of
    // digits by number.
    const QStringList titles = { "a", "B", "b", "a9", "a09", "a10" };
    const QList<std::optional<QDateTime>> dates = { std::nullopt, at(4, 9), at(4, 18), at(6, 9) };
    QList<QVTask> tasks;
    std::vector<int> groups;
    // Task uuids here are the numbers 0 to 399, so "gone-1" and the later "gone-2" match no task
    // and sit at both ends of the positions.
    QStringList named = { "gone-1" };
    for (int i = 0; i < 400; ++i) {
        // The random draws are arguments of one call, and C++ leaves their order open, so the same
        // seed may build another list with another compiler. That does no harm, as both sorts get
        // the same list. Steps of 700 ms let different creation times fall in one second.
        QVTask value = task(QString::number(i), dates[random.bounded(4)], dates[random.bounded(4)],
                            at(1).addMSecs(random.bounded(4) * 700));
        value.title = titles[random.bounded(int(titles.size()))];
        tasks.append(value);
        // Gives 0, 3, 6, 9 or 12: the numbers have gaps, so a sort that took them for consecutive
        // indexes would fail here.
        groups.push_back(random.bounded(5) * 3);
        // About one task in six gets a manual position, put at a random place so that the manual
        // order differs from the input order. The bound is exclusive, so size + 1 allows insertion
        // at the end as well.
        if (random.bounded(6) == 0)
            named.insert(random.bounded(int(named.size()) + 1), value.uuid);
    }
    named.append("gone-2");
    // The pre-condition sees two tasks and not their indexes, so it needs the group by uuid;
    // sortInGroups takes the groups by index instead.
    QHash<QString, int> groupOf;
    for (qsizetype i = 0; i < tasks.size(); ++i)
        groupOf.insert(tasks[i].uuid, groups[size_t(i)]);
    const ListSorter::PreCondition<QVTask> byGroup = [&groupOf](const QVTask &a, const QVTask &b) {
        const int groupA = groupOf.value(a.uuid);
        const int groupB = groupOf.value(b.uuid);
        return groupA == groupB ? PreConditionResult::ignore
                                : (groupA < groupB ? PreConditionResult::less : PreConditionResult::greater);
    };
    for (const std::optional<QVSorting> &order :
         { std::optional<QVSorting>(), std::optional(sorting(QVSortingType::creationDateAsc)),
           std::optional(sorting(QVSortingType::creationDateDesc)),
           std::optional(sorting(QVSortingType::alphabetically)),
           std::optional(sorting(QVSortingType::manually, named)) }) {
        QList<QVTask> expected = tasks;
        ListSorter::sort(expected, byGroup, order);
        // Starts again from the unsorted tasks, because groups[i] belongs to the task at index i
        // of that order.
        QList<QVTask> grouped = tasks;
        ListSorter::sortInGroups(grouped, groups, order);
        // On failure prints the sorting type, or -1 for the run without a sorting.
        ASSERT_EQ(uuids(grouped), uuids(expected)) << (order ? int(order->type) : -1);
    }
}

// When the clocks go back, one wall-clock time names two instants; the sort keeps them apart and
// orders by instant, not by the clock reading.
TEST_F(ListSorterTest, OrdersTheRepeatedHourByInstant)
{
    // qgetenv gives an empty value both for an unset and for an empty variable, so a separate flag
    // tells whether to restore TZ or remove it.
    const QByteArray savedZone = qgetenv("TZ");
    const bool zoneWasSet = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library read the changed TZ; setting the variable alone need not reach its local
    // time functions.
    tzset();
    // 27 October 2024: 03:00 summer time becomes 02:00 winter time.
    const qint64 summerHalfPastTwo = QDateTime(QDate(2024, 10, 27), QTime(0, 30), Qt::UTC).toSecsSinceEpoch();
    // 00:30 UTC is 02:30 in summer time, two hours ahead of UTC. One hour later, 01:30 UTC, the
    // clock reads 02:30 again, now one hour ahead.
    const QDateTime summer = QDateTime::fromSecsSinceEpoch(summerHalfPastTwo, Qt::LocalTime);
    const QDateTime winter = QDateTime::fromSecsSinceEpoch(summerHalfPastTwo + 3600, Qt::LocalTime);
    // Reads 02:10 on the clock, earlier than the summer 02:30, but is 40 minutes after it.
    const QDateTime winterTenPastTwo = winter.addSecs(-20 * 60);
    // Guards the premise: without two equal clock readings the order below would prove nothing
    // about the repeated hour.
    ASSERT_EQ(summer.time(), winter.time());
    // The instants are the ends of the tasks. Sorting by clock reading would put c-winter-02:10
    // first, and the names would then put the winter 02:30 ahead of the summer one.
    QList<QVTask> tasks = { task(QStringLiteral("a-winter-02:30"), {}, winter),
                            task(QStringLiteral("b-summer-02:30"), {}, summer),
                            task(QStringLiteral("c-winter-02:10"), {}, winterTenPastTwo) };
    ListSorter::sort(tasks);
    // The zone belongs to the whole process, so it is put back before the check, and later tests
    // run with the zone they started with.
    if (zoneWasSet)
        qputenv("TZ", savedZone);
    else
        qunsetenv("TZ");
    tzset();
    EXPECT_EQ(uuids(tasks), (QStringList { "b-summer-02:30", "c-winter-02:10", "a-winter-02:30" }));
}

// std::sort needs a strict weak ordering; mixed lists of every kind must give one.
TEST_F(ListSorterTest, ComparisonIsAStrictWeakOrdering)
{
    QRandomGenerator random(7);
    const QList<std::optional<QDateTime>> dates = { std::nullopt, at(4, 9), at(4, 18), at(6, 9) };
    const QStringList titles = { "a", "B", "b", "a9", "a09", "a10" };
    QList<ObjectRef> objects;
    for (int i = 0; i < 36; ++i) {
        const QDateTime created = at(1).addMSecs(random.bounded(3) * 600);
        ObjectRef value;
        // Of 36 objects this makes 9 folders, 9 contexts and 18 tasks, few enough to try all
        // 46,656 ordered triples for each sorting.
        switch (i % 4) {
        case 0:
            value = folder(QString::number(i), created);
            break;
        case 1:
            value = std::make_shared<QVContext>(object<QVContext>(QString::number(i), created));
            break;
        default:
            value =
                shared(task(QString::number(i), dates[random.bounded(4)], dates[random.bounded(4)], created));
        }
        value->title = titles[random.bounded(int(titles.size()))];
        objects.append(value);
    }
    // The comparison works on keys, not on objects; keys[i] belongs to objects[i], which the index
    // sort below depends on.
    std::vector<ListSorter::Key> keys;
    for (const ObjectRef &value : objects)
        keys.push_back(ListSorter::keyOf(*value));
    for (const std::optional<QVSortingType> type :
         { std::optional<QVSortingType>(), std::optional(QVSortingType::creationDateAsc),
           std::optional(QVSortingType::creationDateDesc), std::optional(QVSortingType::alphabetically),
           std::optional(QVSortingType::manually) }) {
        auto less = [&](const ListSorter::Key &a, const ListSorter::Key &b) {
            return ListSorter::compare(a, b, type) < 0;
        };
        // Two keys are equivalent when neither is less, which is how the standard sorts understand
        // a tie.
        auto equivalent = [&](const ListSorter::Key &a, const ListSorter::Key &b) {
            return !less(a, b) && !less(b, a);
        };
        for (const auto &a : keys) {
            ASSERT_FALSE(less(a, a));
            for (const auto &b : keys) {
                // The signs have to mirror each other: if a pair compares below zero, the swapped
                // pair compares above zero.
                ASSERT_EQ(ListSorter::compare(a, b, type) < 0, ListSorter::compare(b, a, type) > 0);
                for (const auto &c : keys) {
                    if (less(a, b) && less(b, c))
                        ASSERT_TRUE(less(a, c));
                    // Ties have to carry over as well. If the first equals the second and the
                    // second the third, but the first is less than the third, the result would
                    // depend on which pairs a sort happens to compare.
                    if (equivalent(a, b) && equivalent(b, c))
                        ASSERT_TRUE(equivalent(a, c));
                }
            }
        }
        // A sort gives the order of a stable sort by the comparison.
        std::vector<size_t> expected(keys.size());
        std::iota(expected.begin(), expected.end(), size_t(0));
        std::stable_sort(expected.begin(), expected.end(),
                         [&](size_t a, size_t b) { return less(keys[a], keys[b]); });
        QList<ObjectRef> sorted = objects;
        ListSorter::sort(sorted, {}, type ? std::optional(sorting(*type)) : std::nullopt);
        // Compares the pointers, so two objects with the same title and dates are still told apart
        // and ties must keep input order.
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(sorted[qsizetype(i)], objects[qsizetype(expected[i])]) << i;
    }
}

// A list of its own is sorted in place and one shared with its caller is copied: both give the same
// order, whatever cycles the order makes, and the caller's list stays as it was.
TEST_F(ListSorterTest, AListOfItsOwnSortsInPlaceAsASharedOneIsCopied)
{
    QRandomGenerator random(11);
    QList<QVTask> tasks;
    for (int i = 0; i < 300; ++i)
        tasks.append(task(QString::number(i), {}, at(1 + random.bounded(20), random.bounded(24)),
                          at(1).addSecs(random.bounded(5000))));
    const QList<QVTask> original = tasks;
    for (const std::optional<QVSorting> &order :
         { std::optional<QVSorting>(), std::optional(sorting(QVSortingType::creationDateDesc)),
           std::optional(sorting(QVSortingType::manually, QStringList { "7", "250", "3" })) }) {
        // Copying a QList shares its data until one side writes, so this list still shares with
        // original when the sort starts.
        QList<QVTask> shared = original;
        ListSorter::sort(shared, {}, order);
        QList<QVTask> own = original;
        // Forces a private copy of the data now, so the sort meets a list that nobody else holds.
        own.detach();
        ListSorter::sort(own, {}, order);
        EXPECT_EQ(uuids(own), uuids(shared));
        EXPECT_EQ(own.size(), original.size());
        // Makes sure that the sort moved something; two untouched lists would be equal to each
        // other too.
        EXPECT_NE(uuids(own), uuids(original));
    }
    // tasks shared its data with the copies, so a sort that wrote without detaching would show
    // here.
    EXPECT_EQ(uuids(tasks), uuids(original));
}

// A long list is sorted in parts on several threads and merged: the order is still that of one
// stable sort by the comparison, ties (the same dates, creation time and title) in input order.
TEST_F(ListSorterTest, ALongListSortedInPartsKeepsTheOrderOfOneStableSort)
{
    QRandomGenerator random(13);
    const QStringList titles = { "a", "B", "b", "a9", "a09", "a10" };
    QList<QVTask> tasks;
    for (int i = 0; i < 33000; ++i) { // four parts
        // No end or one of 6 ends, 3 creation times and 3 titles give at most 63 combinations for
        // 33,000 tasks, so ties are certain and many must meet across the parts.
        const std::optional<QDateTime> end =
            random.bounded(4) == 0 ? std::nullopt : std::optional(at(1 + random.bounded(6), 9));
        QVTask value = task(QString::number(i), {}, end, at(1).addSecs(random.bounded(3)));
        // Draws from the first three titles only, which keeps the number of ties high.
        value.title = titles[random.bounded(3)];
        tasks.append(value);
    }
    for (const std::optional<QVSortingType> type :
         { std::optional<QVSortingType>(), std::optional(QVSortingType::alphabetically) }) {
        std::vector<ListSorter::Key> keys;
        // std::as_const keeps the loop from detaching the list, which a range-for over a non-const
        // QList may do.
        for (const QVTask &value : std::as_const(tasks))
            keys.push_back(ListSorter::keyOf(value));
        std::vector<qsizetype> expected(keys.size());
        std::iota(expected.begin(), expected.end(), qsizetype(0));
        std::stable_sort(expected.begin(), expected.end(), [&](qsizetype a, qsizetype b) {
            return ListSorter::compare(keys[size_t(a)], keys[size_t(b)], type) < 0;
        });
        QList<QVTask> sorted = tasks;
        ListSorter::sort(sorted, {}, type ? std::optional(sorting(*type)) : std::nullopt);
        // Uuids are unique here, so two tied tasks that swapped places are noticed.
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(sorted[qsizetype(i)].uuid, tasks[expected[i]].uuid) << i;
    }
}
