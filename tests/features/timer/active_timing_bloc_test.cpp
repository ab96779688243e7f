#include "core/domain/util/notification_manager.h"
#include "features/shared/timer/active_timing_bloc.h"
#include "features/shared/timer/live_activity_manager.h"
#include "support/timer_fixture.h"

using testing_support::await;
using testing_support::waitUntil;

namespace {

// Records the notifications shown.
class RecordingBackend : public NotificationBackend
{
public:
    QCoro::Task<> show(QString, QString body, QList<NotificationAction> actions, QString payload) override
    {
        shown.append({ body, static_cast<int>(actions.size()), payload });
        co_return;
    }
    QCoro::Task<Permission> permission() override { co_return Permission::granted; }
    QCoro::Task<Permission> requestPermission() override { co_return Permission::granted; }
    void openSystemSettings() override { }
    void setActionHandler(std::function<void(QString, std::optional<QString>)>) override { }

    struct Shown
    {
        QString body;
        int actions;
        QString payload;
    };
    QList<Shown> shown;
};

} // namespace

class ActiveTimingBlocTest : public TimerTest
{
protected:
    std::unique_ptr<ActiveTimingBloc> makeBloc()
    {
        auto bloc = std::make_unique<ActiveTimingBloc>(services);
        waitUntil([&] { return !bloc->isBusy(); });
        return bloc;
    }
    static bool idle(ActiveTimingBloc &bloc)
    {
        return waitUntil([&] { return !bloc.isBusy(); });
    }
};

TEST_F(ActiveTimingBlocTest, ClockFaceFollowsTheClock)
{
    auto bloc = makeBloc();
    EXPECT_EQ(bloc->state(), ActiveTimingState {}); // nothing runs: the initial state

    const QVTask task = storedTask(this->task("task"));
    timing(task, now().addSecs(-3725));
    bloc->add(ATBRequestDataEvent {});
    ASSERT_TRUE(idle(*bloc));
    EXPECT_EQ(bloc->state(), (ActiveTimingState { QVObjectType::task, "task", "01:02:05", true }));
    Clock::setFixed(now().addSecs(1));
    bloc->add(ATBTimerTickEvent {});
    EXPECT_EQ(bloc->state().clockfaceTitle, "01:02:06");
    // Ticks lost while suspended do not matter: the face is always the time since the start.
    Clock::setFixed(now().addSecs(1 + 100 * 3600));
    bloc->add(ATBTimerTickEvent {});
    EXPECT_EQ(bloc->state().clockfaceTitle, "101:02:06");
}

TEST_F(ActiveTimingBlocTest, ReloadsOnTimingTheTimedKindAndCompletions)
{
    const QVTask task = storedTask(this->task("task"));
    const QVProject project = this->project("project");
    const QVTiming running = timing(task, at(5, 11));
    auto bloc = makeBloc();
    ASSERT_TRUE(bloc->state().isTimingActive);

    QVTiming stopped = running;
    stopped.stopDate = now();
    await(source->saveObject(stopped));
    // A tick of the running timing may have come in while the save was awaited.
    ASSERT_TRUE(idle(*bloc));
    changes->notify(DataChange(QVObjectType::project));
    EXPECT_FALSE(bloc->isBusy()); // a project while a task is timed: ignored
    EXPECT_TRUE(bloc->state().isTimingActive);
    changes->notify(DataChange(QVObjectType::task));
    ASSERT_TRUE(idle(*bloc));
    EXPECT_FALSE(bloc->state().isTimingActive);
    EXPECT_EQ(bloc->state().title, "task"); // the last title and face stay

    timing(project, at(5, 11, 30));
    changes->notify(DataChange(QVObjectType::folder, EventType::completedProject));
    ASSERT_TRUE(idle(*bloc));
    EXPECT_EQ(bloc->state(), (ActiveTimingState { QVObjectType::project, "project", "00:30:00", true }));
}

TEST_F(ActiveTimingBlocTest, StopEndsEveryRunningTiming)
{
    const QVTask task = storedTask(this->task("task"));
    timing(task, at(5, 10));
    timing(task, at(5, 11)); // synced from a second device
    auto bloc = makeBloc();
    EXPECT_EQ(bloc->state().clockfaceTitle, "01:00:00"); // the one started last
    bloc->add(ATBStoppedEvent {});
    ASSERT_TRUE(waitUntil([&] { return !bloc->state().isTimingActive; }));
    EXPECT_TRUE(running().isEmpty());
    EXPECT_EQ(usageEvents, QList<bool> { false });
}

// A running row that sync stored as deleted shows in the panel; its Stop ends it like any other.
TEST_F(ActiveTimingBlocTest, StopEndsARunningTimingStoredAsDeleted)
{
    const QVTask task = storedTask(this->task("task"));
    QVTiming deleted = timing(task, at(5, 11));
    deleted.state = QVObjectState::deleted;
    await(source->saveObject(deleted));
    auto bloc = makeBloc();
    ASSERT_TRUE(bloc->state().isTimingActive);
    bloc->add(ATBStoppedEvent {});
    EXPECT_TRUE(waitUntil([&] { return !bloc->state().isTimingActive; }));
    EXPECT_TRUE(running().isEmpty());
    EXPECT_FALSE(await(timings->getGlobalActiveTiming()).has_value()); // the ticker finds nothing to run
}

TEST_F(ActiveTimingBlocTest, CompletingFromThePanel)
{
    // A recurring task: its first open occurrence is completed and the timing stops.
    const QVTask series =
        storedTask(recurring("series", at(4, 9), at(4, 10), Repetition(RepetitionType::daily)));
    timing(series, at(5, 11));
    auto bloc = makeBloc();
    bloc->add(ATBCompletionRequestedEvent {});
    ASSERT_TRUE(waitUntil([&] { return !bloc->state().isTimingActive; }));
    EXPECT_EQ(events("series").size(), 1);
    EXPECT_TRUE(running().isEmpty());

    // Completed on another device meanwhile: the timing stops, the task stays completed.
    QVTask done = storedTask(task("done"));
    const QVTiming doneTiming = timing(done, at(5, 11, 30));
    bloc->add(ATBRequestDataEvent {});
    ASSERT_TRUE(waitUntil([&] { return bloc->state().isTimingActive; }));
    done.state = QVObjectState::completed;
    await(source->saveObject(done));
    bloc->add(ATBCompletionRequestedEvent {});
    ASSERT_TRUE(waitUntil([&] { return !bloc->state().isTimingActive; }));
    EXPECT_EQ(stored<QVTask>("done")->state, QVObjectState::completed);
    EXPECT_EQ(stored<QVTiming>(doneTiming.uuid)->stopDate, now());
    EXPECT_EQ(usageEvents, (QList<bool> { false, false }));
}

TEST_F(ActiveTimingBlocTest, LiveActivityOncePerLoadWhenEnabled)
{
    auto backend = std::make_shared<RecordingBackend>();
    services.liveActivity =
        std::make_shared<LiveActivityManager>(std::make_shared<NotificationManager>(backend));
    bool enabled = true;
    services.isLiveActivityEnabled = [&enabled]() -> QCoro::Task<bool> { co_return enabled; };
    const QVProject project = this->project("project");
    timing(project, now().addSecs(-90));
    auto bloc = makeBloc();
    ASSERT_EQ(backend->shown.size(), 1);
    EXPECT_EQ(backend->shown.first().body, "0:01:30");
    EXPECT_EQ(backend->shown.first().actions, 2); // complete and stop
    EXPECT_EQ(backend->shown.first().payload, R"({"object_type":2,"repetition":false,"uuid":"project"})");
    bloc->add(ATBTimerTickEvent {});
    bloc->add(ATBTimerTickEvent {});
    EXPECT_EQ(backend->shown.size(), 1); // ticks never show it
    enabled = false;
    bloc->add(ATBRequestDataEvent {});
    ASSERT_TRUE(idle(*bloc));
    EXPECT_EQ(backend->shown.size(), 1);
}
