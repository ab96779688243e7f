/*
 * Checks the search behind the search page against a real database: which rows hit, in which
 * order, and how they are split into pages. Rows are written first and the use case is loaded
 * afterwards, since it searches what it read at load time. Text and filter are then applied, each
 * giving the first page of a new result, and loadMore returns the list grown by the next page. The
 * memo excerpt is a static function and is tested without a database.
 */
#include "core/domain/util/list_sorter.h"
#include "features/lists/common/list_items_factory.h"
#include "features/lists/common/list_items_helper.h"
#include "search_fixture.h"

namespace {

// Lets a test name just the columns it cares about; the fixture's task and object helpers take the
// map as the values to store.
ColumnMap columns(std::initializer_list<std::pair<QString, QVariant>> values)
{
    ColumnMap map;
    for (const auto &[key, value] : values)
        map.insert(key, value);
    return map;
}

} // namespace

TEST_F(SearchTest, EmptyTextListsEveryKindInGroupOrder)
{
    // Within a kind the cancelled row is stored before the open one, so the expected order cannot
    // come from the stored order.
    object(QStringLiteral("Folder"), QStringLiteral("f-cancelled"), withStatus(QVObjectStatus::cancelled));
    object(QStringLiteral("Folder"), QStringLiteral("f-open"));
    object(QStringLiteral("Context"), QStringLiteral("c-one"));
    object(QStringLiteral("Project"), QStringLiteral("p-cancelled"), withStatus(QVObjectStatus::cancelled));
    object(QStringLiteral("Project"), QStringLiteral("p-open"));
    task(QStringLiteral("t-cancelled"), withStatus(QVObjectStatus::cancelled));
    task(QStringLiteral("t-done-old"), completedAt(at(1, 9)));
    task(QStringLiteral("t-done-new"), completedAt(at(4, 9)));
    task(QStringLiteral("t-open"));
    // Both settings are switched on before the load, so completed rows are not hidden from the
    // list.
    testing_support::await(settings->setValue(AppSettingKeys::showCompletedTasks, true));
    testing_support::await(settings->setValue(AppSettingKeys::showCompletedProjects, true));

    auto search = loaded();
    ListInfo info = testing_support::await(search->getCachedData());
    // The pages are cumulative: the last info holds the complete list, not just the final page.
    while (search->hasMoreData)
        info = testing_support::await(search->loadMore());
    // Groups run folders, contexts, projects, tasks. Tasks go from open to completed to cancelled,
    // with the later completion (day 4) ahead of the earlier one (day 1).
    EXPECT_EQ(own(info),
              (QStringList { "f-open", "f-cancelled", "c-one", "p-open", "p-cancelled", "t-open",
                             "t-done-new", "t-done-old", "t-cancelled" }));
}

// A second search may start from the hits of the first when its text extends the first one.
// Whatever path is taken, the result has to equal that of a use case which saw the second text
// alone.
TEST_F(SearchTest, RefinementGivesTheHitsOfASearchFromScratch)
{
    const QStringList titles = { "abc one", "ab two", "xabcx", "a b c", "ABC upper", "none" };
    for (int i = 0; i < titles.size(); ++i)
        task(QStringLiteral("t%1").arg(i), columns({ { "title", titles[i] } }));
    // A hit by memo and in other letter case, so narrowing has to keep more than title matches.
    object(QStringLiteral("Project"), QStringLiteral("p-memo"), memo(QStringLiteral("memo with ABC")));

    struct Case
    {
        QString first;
        QString second;
    };
    // The first and third case extend the text and can narrow the earlier hits. The second
    // shortens it, so "ab two" has to come back, and the last clears it, which brings back the
    // full list.
    for (const Case &c :
         { Case { "ab", "abc" }, Case { "abc", "ab" }, Case { "a", "abc" }, Case { "abc", "" } }) {
        auto refined = loaded();
        testing_support::await(refined->applySearchText(c.first));
        const ListInfo viaFirst = testing_support::await(refined->applySearchText(c.second));
        auto scratch = loaded();
        const ListInfo direct = testing_support::await(scratch->applySearchText(c.second));
        // Compares with all and not own, so the built-in rows and the order are covered too.
        EXPECT_EQ(all(viaFirst), all(direct)) << c.first.toStdString() << " -> " << c.second.toStdString();
    }
    auto search = loaded();
    QStringList hits = own(testing_support::await(search->applySearchText(QStringLiteral("abc"))));
    // Sorted because this check is about which rows hit. "a b c" is missing: the text has to occur
    // in one piece.
    hits.sort();
    EXPECT_EQ(hits, (QStringList { "p-memo", "t0", "t2", "t4" }));
}

TEST_F(SearchTest, MemoHitInAnotherCaseAndFilterChanges)
{
    task(QStringLiteral("t-memo"), memo(QStringLiteral("Agenda of the MEETING")));
    object(QStringLiteral("Folder"), QStringLiteral("f-meet"), columns({ { "title", "Meetups" } }));
    auto search = loaded();
    EXPECT_EQ(own(testing_support::await(search->applySearchText(QStringLiteral("meet")))),
              (QStringList { "f-meet", "t-memo" }));
    // The filter changes and the text "meet" stays in force; switching to folders afterwards shows
    // that the tasks filter did not discard the folder hit.
    EXPECT_EQ(own(testing_support::await(search->applyFilter(SearchFilter::tasks))),
              QStringList { "t-memo" });
    EXPECT_EQ(own(testing_support::await(search->applyFilter(SearchFilter::folders))),
              QStringList { "f-meet" });

    // A reload keeps the text and the filter, refined or not.
    testing_support::await(search->applyFilter(SearchFilter::tasks));
    // "mee" followed by "meet" brings the search into its refined state, which the next check
    // confirms. The reload then starts from there and must give neither the folder nor unrelated
    // tasks.
    testing_support::await(search->applySearchText(QStringLiteral("mee")));
    testing_support::await(search->applySearchText(QStringLiteral("meet")));
    EXPECT_TRUE(search->isRefinement());
    testing_support::await(search->pullDatabaseData());
    EXPECT_EQ(own(testing_support::await(search->getCachedData())), QStringList { "t-memo" });
}

// Thirty rows hit: 24 open, one completed and five cancelled. A page takes 25 of them, and the
// completed one is removed from it afterwards, so the first page shows 24 rows and the second
// brings the total to 29.
TEST_F(SearchTest, AHiddenCompletedTaskTakesAPlaceInThePage)
{
    testing_support::await(settings->setValue(AppSettingKeys::showCompletedTasks, false));
    // Numbers are padded to two digits, open-00 to open-23.
    for (int i = 0; i < 24; ++i)
        task(QStringLiteral("open-%1").arg(i, 2, 10, QLatin1Char('0')), columns({ { "title", "hit" } }));
    task(QStringLiteral("done"), completedAt(at(4, 9)));
    // The columns from completedAt are passed on as they are, so the title that makes this row a
    // hit is set by SQL. It has to happen before loaded reads the table.
    exec(QStringLiteral("UPDATE Task SET title = 'hit' WHERE uuid = 'done'"));
    for (int i = 0; i < 5; ++i)
        task(QStringLiteral("cancelled-%1").arg(i), columns({ { "title", "hit" }, { "status", 2 } }));

    auto search = loaded();
    testing_support::await(search->applyFilter(SearchFilter::tasks));
    const ListInfo first = testing_support::await(search->applySearchText(QStringLiteral("hit")));
    EXPECT_EQ(first.items.size(), 24);
    EXPECT_FALSE(all(first).contains(QStringLiteral("done")));
    const ListInfo second = testing_support::await(search->loadMore());
    ASSERT_EQ(second.items.size(), 29);
    // Index 24 is the first row of the second page. The cancelled rows follow directly, so the
    // hidden row leaves no gap and none of them is skipped.
    EXPECT_EQ(second.items[24]->uuid, QStringLiteral("cancelled-0"));
}

// The rows share the title "zzz", so a single one let through would make the result non-empty.
// They cover a repeating task that is itself completed, archived folders and projects, and deleted
// objects.
TEST_F(SearchTest, NeverHits)
{
    task(QStringLiteral("recurring-done"),
         columns({ { "title", "zzz" },
                   { "state", 2 },
                   { "completion_date", wallClock(at(1)) },
                   { "repetition", *repetitionToString(Repetition(RepetitionType::daily)) } }));
    object(QStringLiteral("Folder"), QStringLiteral("archived-folder"),
           columns({ { "title", "zzz" }, { "status", 1 } }));
    object(QStringLiteral("Project"), QStringLiteral("archived-project"),
           columns({ { "title", "zzz" }, { "status", 1 } }));
    task(QStringLiteral("deleted-task"), columns({ { "title", "zzz" }, { "state", 1 } }));
    object(QStringLiteral("Context"), QStringLiteral("deleted-context"),
           columns({ { "title", "zzz" }, { "state", 1 } }));
    auto search = loaded();
    EXPECT_TRUE(testing_support::await(search->applySearchText(QStringLiteral("zzz"))).items.isEmpty());
}

// The text is compared as text: SQL wildcards, quotes and escapes are literal, and one character
// of any script is enough.
TEST_F(SearchTest, SpecialAndSingleCharacterTexts)
{
    // The position in this list becomes the uuid, t00 to t10, which the cases below refer to.
    const QStringList titles = { "100% sure", "snake_case", "it's", "say \"hi\"", "back\\slash", "a%b",
                                 "ab",        "axb",        "Дом",  "日本語",     "plain" };
    for (int i = 0; i < titles.size(); ++i)
        task(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')), columns({ { "title", titles[i] } }));
    struct Case
    {
        QString text;
        QStringList hits;
    };
    // Taken as a wildcard, "%" would hit every title, but it finds just "100% sure" and "a%b".
    // Likewise "a%b" must not find "ab" or "axb". The small "д" finds "Дом", so ignoring case
    // reaches beyond ASCII.
    const QList<Case> cases = {
        { "%", { "t00", "t05" } }, { "_", { "t01" } },   { "'", { "t02" } }, { "\"", { "t03" } },
        { "\\", { "t04" } },       { "a%b", { "t05" } }, { "д", { "t08" } }, { "日", { "t09" } },
    };
    for (const Case &c : cases) {
        // A fresh search for each text, so no case starts from the hits of the one before.
        auto search = loaded();
        EXPECT_EQ(own(testing_support::await(search->applySearchText(c.text))), c.hits)
            << c.text.toStdString();
    }
}

TEST(SearchMemoExcerpt, CutsLongMemosAroundTheHit)
{
    // One hundred characters repeating a to j. They contain no "xyz", and the replacements below
    // swap three for three, so the length stays 100.
    QString hundred;
    for (int i = 0; i < 100; ++i)
        hundred.append(QChar(u'a' + i % 10));
    QString at50 = hundred;
    at50.replace(50, 3, QStringLiteral("XYZ"));
    QString at10 = hundred;
    at10.replace(10, 3, QStringLiteral("XYZ"));
    const QString seventy = hundred.left(67) + QStringLiteral("XYZ");

    // The excerpt is 70 characters long. From the hit at 50 just 50 are left, so the start moves
    // back to 100 - 70 = 30; it reaches the end of the memo and needs no dots there.
    EXPECT_EQ(GetSearchListUseCase::memoExcerpt(at50, QStringLiteral("xyz")),
              QStringLiteral("...") + at50.mid(30));
    // From the hit at 10 there is room for 70 characters, so the excerpt starts at the hit, stops
    // at 80 and has dots on both sides.
    EXPECT_EQ(GetSearchListUseCase::memoExcerpt(at10, QStringLiteral("xyz")),
              QStringLiteral("...") + at10.mid(10, 70) + QStringLiteral("..."));
    // 67 + 3 = 70 characters fit as a whole: no cut and no dots, though the hit is at the very
    // end.
    EXPECT_EQ(GetSearchListUseCase::memoExcerpt(seventy, QStringLiteral("xyz")), seventy);
    // Without a search text the memo is cut from its beginning.
    EXPECT_EQ(GetSearchListUseCase::memoExcerpt(hundred, QString()),
              hundred.left(70) + QStringLiteral("..."));
    // No hit gives no excerpt, which differs from an empty one.
    EXPECT_EQ(GetSearchListUseCase::memoExcerpt(hundred, QStringLiteral("xyz")), std::nullopt);

    // Capitals whose lower case is longer ("İ" is two characters lower-cased) before the hit: the
    // excerpt still starts at the hit, in the memo's own letters.
    const QString turkish =
        QString(40, QChar(0x0130)) + QStringLiteral("xyz") + QString(100, QLatin1Char('a'));
    // The hit is at 40 in the memo but at 80 in its lower-cased form, so a position found there
    // cannot be used to cut the memo.
    EXPECT_EQ(GetSearchListUseCase::memoExcerpt(turkish, QStringLiteral("xyz")),
              QStringLiteral("...") + turkish.mid(40, 70) + QStringLiteral("..."));
    // 9 + 30 + 1 puts "Meeting" at 40, and the 80 letters behind it leave more than 70 characters,
    // so the start is not moved back.
    const QString mixed = QStringLiteral("İstanbul ") + QString(30, QChar(0x0130)) +
        QStringLiteral(" Meeting") + QString(80, QLatin1Char('b'));
    const std::optional<QString> cut = GetSearchListUseCase::memoExcerpt(mixed, QStringLiteral("meeting"));
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->startsWith(QStringLiteral("...Meeting"))) << cut->toStdString();
}

// Recurring tasks are found on their open occurrence; a series stored without its start, which has
// no occurrence to move to, is left out instead of failing the whole load.
TEST_F(SearchTest, RecurringTasksAndASeriesWithoutStart)
{
    const Repetition daily(RepetitionType::daily);
    recurring(QStringLiteral("r-open"), { at(1, 9), at(1, 10) }, daily, columns({ { "title", "walk" } }));
    // Completing day 1 moves the series on to its next day; the search has to find that open
    // occurrence.
    event(QStringLiteral("r-open"), QVEventType::completed, at(1));
    recurring(QStringLiteral("r-no-start"), { std::nullopt, at(1, 10) }, daily,
              columns({ { "title", "walk" } }));
    // A series without its end is not among the expected rows either.
    recurring(QStringLiteral("r-no-end"), { at(1, 9), std::nullopt }, daily,
              columns({ { "title", "walk" } }));
    task(QStringLiteral("plain"), columns({ { "title", "walk" } }));

    auto search = loaded();
    EXPECT_EQ(own(testing_support::await(search->applySearchText(QStringLiteral("walk")))),
              (QStringList { "r-open", "plain" }));
}

// Open tasks come in the lists' default order, ties included (equal dates, one creation second,
// titles differing in case or not at all), with a series on its open occurrence among them.
TEST_F(SearchTest, OpenTasksFollowTheListsOrder)
{
    // Sets the two keys that separate tasks with equal dates, so each row below can tie on one and
    // differ on the other.
    auto created = [](const QDateTime &when, const QString &title) {
        return columns({ { "creation_date", instant(when) }, { "title", title } });
    };
    dated(QStringLiteral("s-only"), { at(7, 9), std::nullopt }, created(at(1, 8), "s"));
    // Three tasks created in the same second whose titles differ in letter case or not at all; the
    // row with "zeta" is an hour older.
    task(QStringLiteral("u-beta"), created(at(1, 8), "beta"));
    task(QStringLiteral("u-Beta"), created(at(1, 8), "Beta"));
    task(QStringLiteral("u-beta-2"), created(at(1, 8), "beta"));
    task(QStringLiteral("u-older"), created(at(1, 7), "zeta"));
    dated(QStringLiteral("e-both"), { at(6, 9), at(6, 10) }, created(at(1, 8), "e"));
    dated(QStringLiteral("e-end"), { std::nullopt, at(6, 10) }, created(at(1, 9), "e"));
    task(QStringLiteral("cancelled"), withStatus(QVObjectStatus::cancelled));
    recurring(QStringLiteral("series"), { at(1, 9), at(1, 10) }, Repetition(RepetitionType::daily),
              created(at(1, 8), "series"));
    // Two completed days leave the third open, which is where the series has to be sorted, not at
    // its stored first day.
    event(QStringLiteral("series"), QVEventType::completed, at(1));
    event(QStringLiteral("series"), QVEventType::completed, at(2));
    // Equal to the series' open occurrence in every key: the stored order decides.
    dated(QStringLiteral("twin"), { at(3, 9), at(3, 10) }, created(at(1, 8), "series"));
    dated(QStringLiteral("e-early"), { std::nullopt, at(3, 8) }, created(at(1, 8), "e"));

    // The expected order is not written by hand: the same database is read through the full
    // repositories, prepared by the lists' helper and sorted by their sorter. The search, with its
    // leaner read, has to arrive at the same sequence.
    QList<QVTask> expected;
    TaskDataRepository tasks(source);
    EventDataRepository events(source);
    for (const QVTask &stored : testing_support::await(
             tasks.getAllTasks({ QVObjectState::active }, QList { QVObjectStatus::defaultStatus })))
        ListItemsHelper::appendPreparedTask(
            stored, testing_support::await(events.getEventsByObjects({ stored.uuid })), false, nullptr,
            expected);
    ListSorter::sort(expected);
    QStringList expectedUuids;
    for (const QVTask &task : std::as_const(expected))
        expectedUuids.append(task.uuid);
    // The query above takes active tasks with the default status, so the cancelled one is added
    // here; the search puts it behind the open ones.
    expectedUuids.append(QStringLiteral("cancelled"));
    // Makes sure the data really contains the tie on letter case: "Beta" comes directly before
    // "beta" although it was stored after it.
    ASSERT_EQ(expectedUuids.indexOf(QStringLiteral("u-Beta")) + 1,
              expectedUuids.indexOf(QStringLiteral("u-beta")));

    auto search = loaded();
    ListInfo info = testing_support::await(search->applyFilter(SearchFilter::tasks));
    while (search->hasMoreData)
        info = testing_support::await(search->loadMore());
    EXPECT_EQ(own(info), expectedUuids);
    // The series' row shows its open occurrence, the third day.
    for (const ListItemRef &row : info.items)
        if (row->uuid == QStringLiteral("series"))
            EXPECT_EQ(dynamic_cast<const TaskItemInfo &>(*row).endDate, std::optional(at(3, 10)));
}
