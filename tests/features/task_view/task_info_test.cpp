#include "core/domain/model/qv_checklist.h"
#include "core/domain/model/qv_event.h"
#include "core/domain/repetition/repetition_info.h"
#include "support/task_view_fixture.h"

#include <climits>

namespace {

using testing_support::await;

TEST_F(TaskViewTest, PlainTaskInfo)
{
    project(QStringLiteral("Home"));
    context(QStringLiteral("Errands"));
    context(QStringLiteral("Shop"), QStringLiteral("Errands"));
    QVTask plain = task(QStringLiteral("plain"), at(5, 9), at(5, 11));
    plain.memo = QStringLiteral("memo");
    plain.contextUuids = { QStringLiteral("Shop") };
    plain.isFavorite = true;
    plain = storedTask(plain, QStringLiteral("Home"));
    reminder(plain, QVReminderType::offset, 30); // 10:30, passed
    reminder(plain, QVReminderType::offset, 0); // 11:00, passed

    TaskInfo read = info(plain.uuid);
    EXPECT_EQ(read.title, plain.uuid);
    EXPECT_TRUE(read.hasMemo);
    EXPECT_TRUE(read.isFavorite);
    EXPECT_EQ(read.parentTitle, QStringLiteral("Home"));
    ASSERT_EQ(read.contextInfoList.size(), 1);
    EXPECT_EQ(read.contextInfoList.first().title, QStringLiteral("Errands \u203A Shop"));
    EXPECT_EQ(read.timeRangeTitle, QStringLiteral("Today, 9:00 – 11:00"));
    EXPECT_TRUE(read.isOverdue);
    EXPECT_FALSE(read.repetitionInfo);
    EXPECT_FALSE(read.isRepetitionFinished);
    // Reminders whose moment has passed are left out; none left: no text.
    EXPECT_FALSE(read.remindersTitle);

    // Without an end date: no range, never overdue, the completed flag from the state.
    QVTask open = task(QStringLiteral("open"));
    open.state = QVObjectState::completed;
    open = storedTask(open);
    const TaskInfo undated = info(open.uuid);
    EXPECT_FALSE(undated.timeRangeTitle);
    EXPECT_FALSE(undated.isOverdue);
    EXPECT_TRUE(undated.isCompleted);
    EXPECT_EQ(undated.parentTitle, QStringLiteral("Vorn Box")); // the system project's title

    const QVTask later = storedTask(task(QStringLiteral("later"), {}, at(6, 18)));
    reminder(later, QVReminderType::offset, 60);
    EXPECT_TRUE(info(later.uuid).remindersTitle);

    EXPECT_THROW(info(QStringLiteral("missing")), TaskInfoNotFoundException);
}

TEST_F(TaskViewTest, RecurringTaskShowsOneOccurrence)
{
    const QVTask series = storedTask(
        recurring(QStringLiteral("daily"), at(1, 9), at(1, 18), Repetition(RepetitionType::daily)));
    saveEvent(series.uuid, at(1));
    saveEvent(series.uuid, at(2), QVEventType::skipped);

    // No date: the first open occurrence (3 March), overdue at noon on the 5th.
    TaskInfo read = info(series.uuid);
    ASSERT_TRUE(read.repetitionInfo);
    EXPECT_EQ(read.timeRangeTitle, QStringLiteral("3.03.2024, 9:00 – 18:00"));
    EXPECT_TRUE(read.isOverdue);
    EXPECT_FALSE(read.isCompleted);
    EXPECT_TRUE(read.hasOverdueRepetitions);
    EXPECT_FALSE(read.isRepetitionFinished);

    // A skipped occurrence counts as completed; a later one is not overdue.
    EXPECT_TRUE(info(series.uuid, at(2)).isCompleted);
    TaskInfo later = info(series.uuid, at(8));
    EXPECT_FALSE(later.isCompleted);
    EXPECT_FALSE(later.isOverdue);
    EXPECT_EQ(later.timeRangeTitle, QStringLiteral("8.03.2024, 9:00 – 18:00"));

    // A counted rule that has ended shows its first open occurrence whatever the date.
    const QVTask ended = storedTask(
        recurring(QStringLiteral("ended"), at(1, 9), at(1, 18), Repetition(RepetitionType::daily, 1, 3)));
    saveEvent(ended.uuid, at(1));
    const TaskInfo endedInfo = info(ended.uuid, at(3));
    EXPECT_EQ(endedInfo.isRepetitionFinished, true);
    EXPECT_EQ(endedInfo.repetitionDeadlineDate, at(3));
    EXPECT_EQ(endedInfo.timeRangeTitle, QStringLiteral("2.03.2024, 9:00 – 18:00"));
}

// A rule received with a period so long that its second occurrence lies past the calendar: the card
// reads its one occurrence, done or not, and no date it shows is invalid.
TEST_F(TaskViewTest, ARuleWhoseNextOccurrenceLiesPastTheCalendarShowsItsOnlyOne)
{
    for (const bool done : { false, true }) {
        SCOPED_TRACE(done);
        const QString uuid = done ? QStringLiteral("far-done") : QStringLiteral("far");
        const QVTask series =
            storedTask(recurring(uuid, at(1, 9), at(1, 18), Repetition(RepetitionType::yearly, INT_MAX)));
        if (done)
            saveEvent(series.uuid, at(1));
        const TaskInfo read = info(series.uuid);
        ASSERT_TRUE(read.repetitionInfo);
        EXPECT_EQ(read.timeRangeTitle, QStringLiteral("1.03.2024, 9:00 – 18:00"));
        EXPECT_EQ(read.isCompleted, done);
        for (const IndicatorData &indicator : read.repetitionInfo->indicators)
            EXPECT_TRUE(indicator.date.isValid());
    }
}

TEST_F(TaskViewTest, AttachmentsByKind)
{
    const QVTask owner = storedTask(task(QStringLiteral("owner")));
    attach(owner.uuid, AttachedFileType::file, { sourceFile(QStringLiteral("a.pdf"), "pdf") });
    attach(owner.uuid, AttachedFileType::audio, { sourceFile(QStringLiteral("n.wav"), "wav") });
    attach(owner.uuid, AttachedFileType::image,
           { sourceFile(QStringLiteral("p.png"), "png"), sourceFile(QStringLiteral("p.txt"), "txt") });
    attach(owner.uuid, AttachedFileType::video,
           { sourceFile(QStringLiteral("v.mp4"), "mp4"), sourceFile(QStringLiteral("v.avi"), "avi") });
    const TaskInfo read = info(owner.uuid);
    EXPECT_EQ(names(read.files), QStringList { QStringLiteral("a.pdf") });
    EXPECT_EQ(names(read.audioNotes), QStringList { QStringLiteral("n.wav") });
    // Pictures and videos whose names carry another extension are left out.
    EXPECT_EQ(names(read.images), QStringList { QStringLiteral("p.png") });
    EXPECT_EQ(names(read.videos), QStringList { QStringLiteral("v.mp4") });
    EXPECT_TRUE(read.files.first().isLocal);
    EXPECT_TRUE(read.images.first().fileData.path);
}

TEST_F(TaskViewTest, ChecklistOfTheOccurrenceIsSeededOnce)
{
    const QVTask series = storedTask(
        recurring(QStringLiteral("daily"), at(1, 9), at(1, 18), Repetition(RepetitionType::daily)));
    QVChecklist item = object<QVChecklist>(QStringLiteral("milk"));
    item.parentUuid = series.uuid;
    item.taskDate = at(1);
    item.changedDate = at(1, 20);
    save(item);
    EXPECT_EQ(info(series.uuid, at(4)).checklistInfoList.size(), 1);
    EXPECT_EQ(info(series.uuid, at(4)).checklistInfoList.size(), 1);
}

} // namespace
