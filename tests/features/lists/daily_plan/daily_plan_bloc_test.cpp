/*
 * Drives DailyPlanBloc without widgets and checks which days it caches, how often it reads and
 * what it does while hidden. run() adds an event and waits until the bloc is idle, so the read
 * counters can be compared step by step. RecordingActions stands in for the stored actions: it
 * notes the call and notifies the fixture's DataChangeNotifier, and that broadcast makes the bloc
 * read again. Some tests call notify() or change the route themselves, without an action.
 */
#include "core/domain/model/qv_enum_traits.h"
#include "core/domain/util/data_change_notifier.h"
#include "core/presentation/sound/sound_effect.h"
#include "features/lists/common/list_object_actions.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"
#include "features/lists/daily_plan/get_day_list_use_case.h"
#include "support/daily_plan_fixture.h"

using testing_support::await;

namespace {

// Records the actions and broadcasts a change, as the stored actions do.
class RecordingActions : public ListObjectActions
{
public:
    explicit RecordingActions(std::shared_ptr<DataChangeNotifier> changes_)
        : changes(std::move(changes_))
    { }

    QCoro::Task<> deleteObject(ListItemRef) override { co_await changed("delete"); }
    QCoro::Task<> toggleCompletion(ListItemRef, std::optional<QDateTime> date) override
    {
        // Without a date the text is just "complete " with its trailing blank, so a lost date
        // fails the comparison.
        co_await changed(QStringLiteral("complete ") + (date ? date->toString(Qt::ISODate) : QString()));
    }
    QCoro::Task<> toggleFavorite(ListItemRef) override { co_await changed("favorite"); }
    QCoro::Task<> toggleRepetitionSkipped(QString, bool, QDateTime) override { co_await changed("skip"); }
    QCoro::Task<> changeEndDate(ListItemRef, QDateTime date) override
    {
        co_await changed(QStringLiteral("date ") + date.toString(Qt::ISODate));
    }
    QCoro::Task<> changeStatus(ListItemRef, QVObjectStatus status) override
    {
        co_await changed(QStringLiteral("status ") + enumName(status));
    }

    QStringList calls;

private:
    std::shared_ptr<DataChangeNotifier> changes;
    // Takes the text by value, so the coroutine frame owns its own copy.
    QCoro::Task<> changed(QString call)
    {
        // Recorded before the broadcast, so a listener that reacts at once already finds the call
        // in the list.
        calls.append(call);
        changes->notify(DataChange(QVObjectType::task));
        co_return;
    }
};

class DailyPlanBlocTest : public DailyPlanTest
{
protected:
    void SetUp() override
    {
        DailyPlanTest::SetUp();
        // Replaces playback before the bloc exists, so the sounds are collected and can be
        // compared as asset paths.
        SoundEffect::setPlayer([this](const QString &sound) { sounds.append(sound); });
        dated("due_today", { {}, at(5, 15) });
        // The trailing 4 is the month. This task stays out of the days the tests open and serves
        // to check the markers of another month.
        dated("due_in_april", { {}, at(20, 9, 0, 0, 4) });
        bloc = std::make_unique<DailyPlanBloc>(dependencies(), actions);
    }
    void TearDown() override
    {
        // The bloc is destroyed before the player is reset, because the player writes to this
        // fixture's list and the bloc triggers it.
        bloc.reset();
        SoundEffect::setPlayer({});
        DailyPlanTest::TearDown();
    }

    void run(DailyPlanEvent event)
    {
        bloc->add(std::move(event));
        // Returns once the bloc is idle, so the next line sees the result of the event. A timeout
        // ends this helper alone, not the test that called it.
        ASSERT_TRUE(testing_support::waitUntil([this] { return !bloc->isBusy(); }));
    }
    QList<QDateTime> cachedDays() const { return bloc->state().dayDataMap.keys(); }

    // Built on the fixture's own notifier, so a recorded action reaches the bloc in the same way
    // as a direct notify().
    std::shared_ptr<RecordingActions> actions = std::make_shared<RecordingActions>(changes);
    std::unique_ptr<DailyPlanBloc> bloc;
    QStringList sounds;
};

TEST_F(DailyPlanBlocTest, CachesVisitedDaysUntilADataChange)
{
    // now() includes a time of day, but the state holds the plain day at(5). Cached days are keyed
    // the same way, so at(6, 8) below is stored as at(6).
    run(DailyPlanRequestDataEvent { now(), true });
    EXPECT_EQ(bloc->state().selectedDate, at(5));
    EXPECT_EQ(bloc->state().focusedDate, at(5));
    EXPECT_TRUE(bloc->state().indicatorSet->contains(at(5)));
    EXPECT_EQ(cachedDays(), QList<QDateTime> { at(5) });
    EXPECT_EQ(bloc->dayReadCount(), 1);

    // Forward and back: tomorrow is read once, today not again.
    run(DailyPlanRequestDataEvent { at(6, 8), false });
    run(DailyPlanRequestDataEvent { at(5), false });
    EXPECT_EQ(bloc->dayReadCount(), 2);
    EXPECT_EQ(bloc->indicatorReadCount(), 1);
    EXPECT_EQ(cachedDays(), (QList<QDateTime> { at(5), at(6) }));
    EXPECT_EQ(bloc->state().selectedDate, at(5));

    // An action on tomorrow's page publishes nothing itself; its broadcast re-reads tomorrow with
    // the markers and drops every other day.
    run(DailyPlanRequestDataEvent { at(6), false });
    // The row comes from the 5th because just its reference is needed; the date passed on is the
    // one in the event. Holding the reference keeps the row usable after the 5th is dropped from
    // the cache.
    const ListItemRef row = bloc->state().dayData(at(5))->items.first();
    run(DailyPlanToggleCompletionEvent { row, at(6) });
    EXPECT_EQ(actions->calls, QStringList { "complete " + at(6).toString(Qt::ISODate) });
    EXPECT_EQ(sounds, QStringList { "assets/sounds/done.wav" });
    EXPECT_EQ(cachedDays(), QList<QDateTime> { at(6) });
    // Going back to the 6th used the cache, so the count rises from 2 to 3 through the broadcast
    // alone. The markers rise from 1 to 2 with it.
    EXPECT_EQ(bloc->dayReadCount(), 3);
    EXPECT_EQ(bloc->indicatorReadCount(), 2);
    run(DailyPlanDeleteEvent { row });
    EXPECT_EQ(sounds.last(), "assets/sounds/delete.wav");

    // A row dropped on a calendar day takes that date; its broadcast is the one read.
    const int reads = bloc->dayReadCount();
    run(DailyPlanChangeObjectDateEvent { row, at(8) });
    EXPECT_EQ(actions->calls.last(), "date " + at(8).toString(Qt::ISODate));
    EXPECT_EQ(bloc->dayReadCount(), reads + 1);

    // Requests asked for one after the other are published in that order.
    bloc->add(DailyPlanRequestDataEvent { at(1), true });
    // Added without waiting, so both requests are pending together. The first one's true flag
    // drops the days cached before and the second one's false keeps what is there, which leaves
    // the 1st and the 9th.
    bloc->add(DailyPlanRequestDataEvent { at(9), false });
    ASSERT_TRUE(testing_support::waitUntil([this] { return !bloc->isBusy(); }));
    EXPECT_EQ(bloc->state().selectedDate, at(9));
    EXPECT_EQ(cachedDays(), (QList<QDateTime> { at(1), at(9) }));
}

TEST_F(DailyPlanBlocTest, ReadsWhileHiddenAreDeferredToOneReadOfTheSelectedDay)
{
    run(DailyPlanRequestDataEvent { now(), true });
    run(DailyPlanRequestDataEvent { at(7), false });
    // The plan is visited first and then left, so the bloc sees a change from visible to hidden.
    visibility->routeChanged(QStringLiteral("/daily_plan"));
    visibility->routeChanged(QStringLiteral("/favorites"));
    const int reads = bloc->dayReadCount();
    for (int i = 0; i < 3; ++i)
        changes->notify(DataChange(QVObjectType::task));
    ASSERT_TRUE(testing_support::waitUntil([this] { return !bloc->isBusy(); }));
    // Three broadcasts while hidden cause no read; the need for one is kept as a deferred event.
    EXPECT_EQ(bloc->dayReadCount(), reads);
    EXPECT_TRUE(bloc->hasDeferredEvent());

    // Actions and calendar steps still run while hidden.
    run(DailyPlanFocusedDateChangedEvent { at(1, 0, 0, 0, 4) });
    EXPECT_EQ(bloc->state().focusedDate, at(1, 0, 0, 0, 4));

    visibility->routeChanged(QStringLiteral("/daily_plan"));
    ASSERT_TRUE(testing_support::waitUntil([this] { return !bloc->isBusy(); }));
    EXPECT_EQ(bloc->dayReadCount(), reads + 1);
    // One read covers all three broadcasts. It fetches the selected 7th, drops the cached 5th and
    // brings the focus back from April to the selected day.
    EXPECT_EQ(cachedDays(), QList<QDateTime> { at(7) });
    EXPECT_EQ(bloc->state().focusedDate, at(7));
}

TEST_F(DailyPlanBlocTest, AStormOfChangesLeadsToAtMostTwoReads)
{
    run(DailyPlanRequestDataEvent { now(), true });
    const int days = bloc->dayReadCount();
    const int markers = bloc->indicatorReadCount();
    // Notified in one go, with no event loop turn in between. A read that has already begun may
    // miss the later changes, so one further read is allowed: 20 broadcasts may cost one or two
    // reads.
    for (int i = 0; i < 20; ++i)
        changes->notify(DataChange(QVObjectType::task));
    ASSERT_TRUE(testing_support::waitUntil([this] { return !bloc->isBusy(); }));
    EXPECT_GE(bloc->dayReadCount(), days + 1);
    EXPECT_LE(bloc->dayReadCount(), days + 2);
    EXPECT_LE(bloc->indicatorReadCount(), markers + 2);

    // A change after the burst is read again.
    dated("added_later", { {}, at(5, 16) });
    changes->notify(DataChange(QVObjectType::task));
    ASSERT_TRUE(testing_support::waitUntil([this] { return !bloc->isBusy(); }));
    // Sorted before comparing, because the test is about which tasks are present and not about
    // their order.
    QStringList tasks = sectionsOf(*bloc->state().dayDataMap.value(at(5))).value(QStringLiteral("tasks"));
    tasks.sort();
    EXPECT_EQ(tasks, (QStringList { "added_later", "due_today" }));
}

// A day longer than a screen shows its first screen at once; its whole list follows, read once.
TEST_F(DailyPlanBlocTest, ALongDayShowsItsFirstScreenThenItsWholeList)
{
    await(settings->setValue(AppSettingKeys::showProjectNames, true));
    object(QStringLiteral("Project"), QStringLiteral("garden"));
    // One task a minute from 08:00 on the 4th: long0 at 08:00, long1 at 08:01. They are still open
    // on the 5th and so appear in that day's plan, five more than a first screen holds.
    for (qsizetype i = 0; i < GetDayListUseCase::kFirstScreenRows + 5; ++i)
        dated(QStringLiteral("long%1").arg(i), { {}, at(4, 8).addSecs(60 * i) },
              { { QStringLiteral("parent_id"), ref(QStringLiteral("Project"), "garden") } });
    auto firstTailParent = [this] {
        // Looks at the first row beyond the first screen. value() gives a null reference when the
        // list is that short, and the cast then gives null too, so an empty title means that the
        // rest hasn't arrived.
        const auto *row = dynamic_cast<const TaskItemInfo *>(
            bloc->state().dayData(at(5))->items.value(GetDayListUseCase::kFirstScreenRows).get());
        return row && row->projectInfo ? row->projectInfo->title : QString();
    };

    run(DailyPlanRequestDataEvent { now(), true });
    // The shared pointer keeps the short list alive after the bloc replaces it, so both versions
    // can be compared below.
    const std::shared_ptr<const ListInfo> first = bloc->state().dayData(at(5));
    ASSERT_TRUE(first);
    EXPECT_TRUE(firstTailParent().isEmpty());
    // run() has already seen the bloc idle while the rest was outstanding, so the wait has to be
    // for the row itself.
    ASSERT_TRUE(testing_support::waitUntil([&] { return firstTailParent() == QStringLiteral("garden"); }));
    // The first screen held the whole list's first rows under the whole day's count.
    const std::shared_ptr<const ListInfo> whole = bloc->state().dayData(at(5));
    ASSERT_EQ(first->items.size(), GetDayListUseCase::kFirstScreenRows);
    // At least five more, not exactly: SetUp's "due_today" belongs to this day as well.
    ASSERT_GE(whole->items.size(), GetDayListUseCase::kFirstScreenRows + 5);
    EXPECT_EQ(first->sections.first().title, whole->sections.first().title);
    for (qsizetype i = 0; i < first->items.size(); ++i)
        EXPECT_EQ(first->items[i]->uuid, whole->items[i]->uuid);
    // Loading the rest of the list belongs to the same read and must not raise the counter.
    EXPECT_EQ(bloc->dayReadCount(), 1);
}

TEST_F(DailyPlanBlocTest, CalendarStepsMoveOnlyTheFocusAndTheMarkers)
{
    run(DailyPlanRequestDataEvent { now(), true });
    // A copy of the state, so the bloc's later changes leave it untouched.
    const DailyPlanState before = bloc->state();
    EXPECT_FALSE(before.indicatorSet->contains(at(20, 0, 0, 0, 4)));

    // Moves the calendar to the 5th of April: the marker of the 20th appears, while the selected
    // day and the cached lists stay as they were.
    run(DailyPlanFocusedDateChangedEvent { at(5, 0, 0, 0, 4) });
    EXPECT_EQ(bloc->state().focusedDate, at(5, 0, 0, 0, 4));
    EXPECT_TRUE(bloc->state().indicatorSet->contains(at(20, 0, 0, 0, 4)));
    EXPECT_EQ(bloc->state().selectedDate, before.selectedDate);
    EXPECT_EQ(bloc->state().dayDataMap, before.dayDataMap);

    run(DailyPlanRequestIndicatorsEvent { at(5) });
    // Compares the contents of the sets, since going back may produce a new set with equal
    // markers.
    EXPECT_EQ(*bloc->state().indicatorSet, *before.indicatorSet);
    EXPECT_EQ(bloc->state().focusedDate, at(5));
}

TEST_F(DailyPlanBlocTest, ClosingStopsListening)
{
    // Compared as a difference, so other listeners on the notifier don't matter.
    const int listeners = changes->listenerCount();
    bloc->close();
    EXPECT_EQ(changes->listenerCount(), listeners - 1);
    changes->notify(DataChange(QVObjectType::task));
    // No day was requested in this test, so a single read would have to come from the broadcast
    // after close().
    EXPECT_EQ(bloc->dayReadCount(), 0);
}

} // namespace
