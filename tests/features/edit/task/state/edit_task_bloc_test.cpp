/*
 * Opens an EditTaskBloc on prepared inputs, sends it events and compares the state it publishes,
 * and in places its working dates and rule, with literal expectations. The first state is checked
 * for new and stored tasks, then the repetition rule and its dates, contexts, the checklist and
 * the reminders. Working values and published state are checked separately because they can
 * differ: a rule may exist while the state has no display record for it. The tests lean on the
 * fixture's clock, which stands at Tuesday 5 March 2024, 12:00, so weekdays and default dates in
 * the expectations follow from that calendar.
 */
#include "core/domain/model/qv_reminder.h"
#include "core/domain/util/reminder_title_formatter.h"
#include "features/shared/file_drop/save_files_usecase.h"
#include "support/task_editor_fixture.h"

#include <gtest/gtest.h>

using testing_support::await;

namespace {

// Adds two shortcuts to the shared editor fixture: one gives a task that is really in the
// database, the other wraps a task as the editor's inputs. Tests that need no stored row build the
// task in memory and skip the first.
class EditTaskBlocTest : public TaskEditorTest
{
protected:
    QVTask storedTaskNamed(const QString &uuid, std::optional<QDateTime> start, std::optional<QDateTime> end,
                           std::optional<Repetition> rule = std::nullopt)
    {
        // The rule is set before storing, and the result is read back instead of returning the
        // local value, so the caller gets the task as the database holds it. The reminder test
        // depends on this, because it needs the internal id as a foreign key.
        QVTask value = task(uuid, start, end);
        value.repetition = rule;
        storedTask(value);
        return *stored<QVTask>(uuid);
    }
    static EditTaskInputs editing(const QVTask &task)
    {
        EditTaskInputs inputs;
        inputs.task = task;
        return inputs;
    }
};

// Gives an empty list when there is no rule, so a comparison fails cleanly instead of
// dereferencing nothing. An empty result therefore does not prove that the rule is gone; tests
// that care check workingRepetition() itself.
QList<int> daysOf(const EditTaskBloc &bloc)
{
    return bloc.workingRepetition() ? bloc.workingRepetition()->daysOfWeek() : QList<int> {};
}

} // namespace

// Each case pairs inputs with a check on the state straight after opening, before any event is
// sent. The cases settle which source wins when a task and the other inputs both supply a value.
TEST_F(EditTaskBlocTest, TheFirstStateFollowsTheTaskAndTheInputs)
{
    QVProject home = project(QStringLiteral("home"));
    QVTask done = storedTaskNamed(QStringLiteral("done"), std::nullopt, at(8, 17));
    // State and memo are changed on the local copy only, after it was stored. The case that
    // expects them thus shows that the editor takes these fields from the task handed to it and
    // not from the row in the database.
    done.state = QVObjectState::completed;
    done.memo = QStringLiteral("stored memo");
    QVTask ruleOnly = task(QStringLiteral("rule_only"), std::nullopt, at(8, 17));
    ruleOnly.repetition = Repetition(RepetitionType::daily);
    const QVResource image(QVResourceType::image, at(1), QStringLiteral("{}"), std::nullopt);
    PlatformFileData shared;
    shared.fileName = QStringLiteral("new.png");

    struct Case
    {
        // The inputs are built at once by lambdas that are called on the spot, while the check is
        // kept and run later against the opened bloc. The array is not const because the loop
        // moves the inputs out of each case.
        const char *name;
        EditTaskInputs inputs;
        std::function<void(const EditTaskBloc &)> check;
    } cases[] = {
        { "new task with a project only",
          [&] {
              EditTaskInputs inputs;
              inputs.project = home;
              inputs.contextItems = { row(QStringLiteral("garden")) };
              return inputs;
          }(),
          [&](const EditTaskBloc &bloc) {
              const EditTaskState &s = bloc.state();
              EXPECT_TRUE(s.title.isEmpty());
              EXPECT_TRUE(s.memo.isEmpty());
              EXPECT_FALSE(s.startDate || s.endDate || s.repetitionSettings || bloc.workingRepetition());
              EXPECT_TRUE(s.isActive);
              EXPECT_FALSE(s.isFavorite);
              ASSERT_TRUE(s.parentProject);
              EXPECT_EQ(s.parentProject->uuid, "home");
              EXPECT_EQ(s.contextDataList.size(), 1);
              EXPECT_TRUE(s.checklists().isEmpty() && s.attachedFiles.isEmpty() &&
                          s.colorContextsList.isEmpty());
          } },
        { "new task with an end date input",
          [&] {
              EditTaskInputs inputs;
              inputs.endDate = at(9, 18);
              return inputs;
          }(),
          [&](const EditTaskBloc &bloc) {
              EXPECT_EQ(bloc.state().endDate, at(9, 18));
              EXPECT_EQ(bloc.workingEndDate(), at(9, 18));
              EXPECT_FALSE(bloc.state().startDate);
              // The checklist date is the day of the end date at midnight: an end of 9 March 18:00
              // gives 9 March 00:00.
              EXPECT_EQ(bloc.state().checklistDate, at(9));
          } },
        { "edited completed task with its own end and other inputs",
          [&] {
              EditTaskInputs inputs = editing(done);
              inputs.endDate = at(20, 18);
              inputs.title = QStringLiteral("input title");
              inputs.memo = QStringLiteral("input memo");
              return inputs;
          }(),
          [&](const EditTaskBloc &bloc) {
              // The task's own end, the 8th at 17:00, beats the 20th from the inputs, and the same
              // holds for title and memo. The separate inputs count only where there is no task to
              // edit.
              EXPECT_EQ(bloc.state().endDate, at(8, 17));
              EXPECT_EQ(bloc.workingEndDate(), at(8, 17));
              EXPECT_FALSE(bloc.state().isActive);
              EXPECT_EQ(bloc.state().title, "done");
              EXPECT_EQ(bloc.state().memo, "stored memo");
          } },
        { "two handed-over images before three stored ones",
          [&] {
              EditTaskInputs inputs;
              inputs.initialImages = { shared, shared };
              for (const QString &name :
                   { QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3") }) {
                  PlatformFileData file;
                  file.fileName = name;
                  inputs.existingImages.append({ image, file });
              }
              return inputs;
          }(),
          [&](const EditTaskBloc &bloc) {
              QStringList names;
              for (const PlatformFileData &file : bloc.state().attachedImageFiles)
                  names.append(file.fileName);
              // Handed-over images come before the stored ones, each group in its given order. The
              // same image handed over twice appears twice; names are not used to remove
              // duplicates.
              EXPECT_EQ(names, (QStringList { "new.png", "new.png", "s1", "s2", "s3" }));
          } },
        { "a rule without a start date", editing(ruleOnly),
          [&](const EditTaskBloc &bloc) {
              // The display record needs a start and an end, so it is absent here, yet the rule
              // itself must survive. Dropping it would lose a stored rule just by opening the
              // task.
              EXPECT_FALSE(bloc.state().repetitionSettings);
              EXPECT_EQ(bloc.workingRepetition(), Repetition(RepetitionType::daily));
          } },
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Opening moves the inputs away, so each case can be opened once only.
        const auto bloc = open(std::move(c.inputs));
        c.check(*bloc);
    }
}

// Choosing a kind replaces the rule and may also move the dates, since a repeated task has to fit
// inside one period of its rule. Both the working dates and the published ones must show the
// result.
TEST_F(EditTaskBlocTest, ChoosingARuleKindPutsTheDatesInShape)
{
    // 4 March 2024 is a Monday; the clock stands at Tuesday 5 March 12:00.
    using Dates = std::pair<std::optional<QDateTime>, std::optional<QDateTime>>;
    const struct
    {
        const char *name;
        // Start and end before the event. Missing ones are filled in at 09:00 and 18:00: with no
        // dates at all the day is the clock's, 5 March, and with only an end the start takes the
        // end's day, as 6 March 17:00 gives a start of 6 March 09:00.
        Dates before;
        std::optional<RepetitionType> type;
        // Where the span is too long the start stays and the end moves, keeping its time of day.
        // Weekly brings Thursday the 7th 16:00 back to Monday the 4th 16:00. Monthly from 5 March
        // allows an end up to 4 April, the day before the next occurrence, so 20 April 11:00
        // becomes 4 April 11:00. The month-end kind moves the day itself: 10 February goes to the
        // 29th, as 2024 is a leap year.
        Dates after;
        // For weekdays the new rule starts with a single day, taken from the resulting dates: 3
        // for Wednesday the 6th, but 1 when a Monday start has pulled the end back to the 4th.
        // With no kind chosen the rule is removed and the dates stay untouched.
        std::optional<Repetition> rule;
    } cases[] = {
        { "daily without dates",
          { std::nullopt, std::nullopt },
          RepetitionType::daily,
          { at(5, 9), at(5, 18) },
          Repetition(RepetitionType::daily) },
        { "weekly from Monday to Thursday",
          { at(4, 10, 30), at(7, 16) },
          RepetitionType::weekly,
          { at(4, 10, 30), at(4, 16) },
          Repetition(RepetitionType::weekly) },
        { "month end in a leap February",
          { std::nullopt, at(10, 17, 0, 2) },
          RepetitionType::lastDayOfMonth,
          { at(29, 9, 0, 2), at(29, 17, 0, 2) },
          Repetition(RepetitionType::lastDayOfMonth) },
        { "monthly pulls the end to within a month",
          { at(5, 8), at(20, 11, 0, 4) },
          RepetitionType::monthly,
          { at(5, 8), at(4, 11, 0, 4) },
          Repetition(RepetitionType::monthly) },
        { "weekdays from a Wednesday end",
          { std::nullopt, at(6, 17) },
          RepetitionType::byDaysOfWeek,
          { at(6, 9), at(6, 17) },
          Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 3 }) },
        { "weekdays with a Monday start",
          { at(4, 8), at(6, 17) },
          RepetitionType::byDaysOfWeek,
          { at(4, 8), at(4, 17) },
          Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 1 }) },
        { "no kind", { at(4, 8), at(6, 17) }, std::nullopt, { at(4, 8), at(6, 17) }, std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QVTask value = task(QStringLiteral("t"), c.before.first, c.before.second);
        // The task starts with a daily rule of period 3, so the cases also show that nothing of
        // the old rule is carried over, even when daily is chosen again.
        value.repetition = Repetition(RepetitionType::daily, 3);
        EditTaskInputs inputs;
        inputs.task = value;
        const auto bloc = open(std::move(inputs), false);
        send(*bloc, ETRepetitionTypeChangedEvent { c.type });
        EXPECT_EQ(bloc->workingStartDate(), c.after.first);
        EXPECT_EQ(bloc->workingEndDate(), c.after.second);
        EXPECT_EQ(bloc->state().startDate, c.after.first);
        EXPECT_EQ(bloc->state().endDate, c.after.second);
        EXPECT_EQ(bloc->workingRepetition(), c.rule);
        // The display record exists exactly when there is a rule and both dates, so the last case,
        // which has dates but no rule, expects none.
        EXPECT_EQ(bloc->state().repetitionSettings.has_value(),
                  c.rule.has_value() && c.after.first && c.after.second);
    }
}

// The weekday set and the end date are kept in step in both directions: a new end adds its
// weekday, and removing the end's weekday moves the end. Weekdays count from 1 for Monday to 7 for
// Sunday. The steps build on each other, so their order matters.
TEST_F(EditTaskBlocTest, WeekdaysFollowTheEndDate)
{
    EditTaskInputs inputs;
    inputs.task = task(QStringLiteral("t"), at(4, 8), at(4, 17));
    inputs.task->repetition = Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 1, 3 });
    const auto bloc = open(std::move(inputs), false);

    // An end on a Friday adds Friday.
    send(*bloc, ETEndDateChangedEvent { at(8, 17) });
    // The two old weekdays are kept. The rule grows from Monday and Wednesday to include Friday, 8
    // March.
    EXPECT_EQ(daysOf(*bloc), (QList<int> { 1, 3, 5 }));
    EXPECT_EQ(bloc->state().startDate, at(8, 8)); // the start follows onto the end's day
    ASSERT_TRUE(bloc->state().repetitionSettings);
    EXPECT_EQ(bloc->state().repetitionSettings->weekdays, (QList<int> { 1, 3, 5 }));

    // Removing the end's weekday moves the end to the first weekday left of that week.
    send(*bloc, ETEndDateChangedEvent { at(6, 17) });
    // The 6th is a Wednesday, already in the rule, so moving the end there added no weekday.
    // Removing 3 now takes away the day the end stands on; Monday and Friday are left, and the end
    // goes back to Monday the 4th with its time of 17:00.
    send(*bloc, ETRepetitionWeekdayRemovedEvent { 3 });
    EXPECT_EQ(daysOf(*bloc), (QList<int> { 1, 5 }));
    EXPECT_EQ(bloc->workingEndDate(), at(4, 17));
    // The start follows to the same day and keeps its own time, 08:00.
    EXPECT_EQ(bloc->workingStartDate(), at(4, 8));
    send(*bloc, ETRepetitionWeekdayAddedEvent { 2 });
    // The added day is placed in weekday order and not at the end of the list.
    EXPECT_EQ(daysOf(*bloc), (QList<int> { 1, 2, 5 }));

    // Removing the last weekday ends the recurrence; the dates stay.
    for (const int day : { 2, 5 })
        send(*bloc, ETRepetitionWeekdayRemovedEvent { day });
    // Removed last on purpose: the end stands on this Monday, but with no weekday left there is
    // nowhere to move it, so the rule goes instead.
    send(*bloc, ETRepetitionWeekdayRemovedEvent { 1 });
    EXPECT_FALSE(bloc->workingRepetition());
    EXPECT_EQ(bloc->workingEndDate(), at(4, 17));
    EXPECT_FALSE(bloc->state().repetitionSettings);

    // Without a start date an end date is taken as it is.
    EditTaskInputs open2;
    open2.task = task(QStringLiteral("u"), std::nullopt, at(4, 17));
    open2.task->repetition = Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 1 });
    const auto unvalidated = open(std::move(open2), false);
    send(*unvalidated, ETEndDateChangedEvent { at(8, 17) });
    // The contrast to the first step: with no start date the Friday end is accepted but does not
    // add Friday to the rule.
    EXPECT_EQ(daysOf(*unvalidated), QList<int> { 1 });
    EXPECT_EQ(unvalidated->workingEndDate(), at(8, 17));
    // Clearing the end leaves the rule, which has no display record then.
    send(*unvalidated, ETEndDateChangedEvent { std::nullopt });
    EXPECT_TRUE(unvalidated->workingRepetition());
    EXPECT_FALSE(unvalidated->state().repetitionSettings);
}

// The period stays between 1 and 999 and the count between 0 and 999. A step past a limit leaves
// the value as it is, with no wrapping round and no loss of the rule. A count of 0 means no fixed
// number of occurrences, which is why it may go down to 0 while the period may not.
TEST_F(EditTaskBlocTest, PeriodAndCountStayWithinTheirLimits)
{
    const struct
    {
        Repetition rule;
        EditTaskEvent event;
        // Both numbers are checked in every case, so a step on one of them must also leave the
        // other alone.
        int period;
        int count;
    } cases[] = {
        { Repetition(RepetitionType::daily, 999), ETRepetitionPeriodIncrementedEvent {}, 999, 0 },
        { Repetition(RepetitionType::daily, 1), ETRepetitionPeriodDecrementedEvent {}, 1, 0 },
        { Repetition(RepetitionType::daily, 4), ETRepetitionPeriodDecrementedEvent {}, 3, 0 },
        { Repetition(RepetitionType::daily, 1, 999), ETRepetitionCountIncrementedEvent {}, 1, 999 },
        { Repetition(RepetitionType::daily, 1, 0), ETRepetitionCountIncrementedEvent {}, 1, 1 },
        { Repetition(RepetitionType::daily, 1, 1), ETRepetitionCountDecrementedEvent {}, 1, 0 },
        { Repetition(RepetitionType::daily, 1, 0), ETRepetitionCountDecrementedEvent {}, 1, 0 },
    };
    for (const auto &c : cases) {
        EditTaskInputs inputs;
        inputs.task = task(QStringLiteral("t"), at(4, 8), at(4, 17));
        inputs.task->repetition = c.rule;
        const auto bloc = open(std::move(inputs), false);
        send(*bloc, c.event);
        EXPECT_EQ(bloc->workingRepetition()->period(), c.period);
        EXPECT_EQ(bloc->workingRepetition()->repetitions(), c.count);
    }
}

// Covers the conversion between an occurrence count and a deadline date, in both directions, and
// which days the picker may offer as a deadline.
TEST_F(EditTaskBlocTest, TheDeadlinePickerQuestions)
{
    EditTaskInputs inputs;
    inputs.task = task(QStringLiteral("t"), at(10, 8), at(10, 17));
    inputs.task->repetition = Repetition(RepetitionType::daily, 1, 5);
    const auto daily = open(std::move(inputs), false);
    // Five daily occurrences from the 10th fall on the 10th to the 14th, so the deadline is the
    // last of them, given as midnight of that day.
    EXPECT_EQ(daily->repetitionDeadlineDate(), at(14));
    send(*daily, ETRepetitionCountDecrementedEvent {});
    // The count stands at 4 after the step before, so the 10 expected next can come only from the
    // chosen date. The chosen day itself is not counted.
    send(*daily, ETRepetitionDeadlineDateChangedEvent { at(20) });
    EXPECT_EQ(daily->workingRepetition()->repetitions(), 10); // the 10th to the 19th
    EditTaskInputs endless;
    endless.task = task(QStringLiteral("e"), at(10, 8), at(10, 17));
    endless.task->repetition = Repetition(RepetitionType::daily);
    // Without a count there is no last occurrence, and so no deadline to show.
    EXPECT_FALSE(open(std::move(endless), false)->repetitionDeadlineDate());

    EditTaskInputs monthly;
    monthly.task = task(QStringLiteral("m"), at(15, 8), at(15, 17));
    monthly.task->repetition = Repetition(RepetitionType::monthly);
    const auto month = open(std::move(monthly), false);
    // A monthly rule offers the task's own day of the month, here the 15th, in later months too.
    EXPECT_TRUE(month->isValidForRepetition(at(15, 0, 0, 5)));
    EXPECT_FALSE(month->isValidForRepetition(at(16, 0, 0, 5)));

    EditTaskInputs weekdays; // Monday and Friday, ending on Monday 4 March
    weekdays.task = task(QStringLiteral("w"), at(4, 8), at(4, 17));
    weekdays.task->repetition = Repetition(RepetitionType::byDaysOfWeek, 1, 0, { 1, 5 });
    const auto week = open(std::move(weekdays), false);
    // Being one of the rule's weekdays is not enough. Friday the 15th, on the last weekday of the
    // rule, is accepted, while Monday the 11th is refused although Monday repeats as well.
    EXPECT_TRUE(week->isValidForRepetition(at(15)));
    EXPECT_FALSE(week->isValidForRepetition(at(11))); // a Monday
    EXPECT_FALSE(week->isValidForRepetition(at(14))); // a Thursday
    // Two weekdays: three occurrences before the 15th (4th, 8th, 11th) make two weeks.
    send(*week, ETRepetitionDeadlineDateChangedEvent { at(15) });
    // For weekday rules the count is in weeks, not single occurrences: three occurrences over two
    // weekdays are one and a half weeks, rounded up to 2.
    EXPECT_EQ(week->workingRepetition()->repetitions(), 2);

    // With no rule, no day qualifies as a deadline.
    EXPECT_FALSE(open(EditTaskInputs {}, false)->isValidForRepetition(at(15)));
}

// Ordinary contexts, the priority and the colour share one list, and each event may touch only its
// own kind. Replacing the ordinary ones drops x but keeps priority3 and red, placed after the new
// rows. A task has one priority and one colour at most, so adding priority2 removes priority1, and
// the new row goes to the end.
TEST_F(EditTaskBlocTest, TheContextRules)
{
    const auto uuidsOf = [](const QList<SelectionListItem> &items) {
        QStringList uuids;
        for (const SelectionListItem &item : items)
            uuids.append(item.uuid);
        return uuids;
    };
    const struct
    {
        QStringList before;
        EditTaskEvent event;
        QStringList after;
    } cases[] = {
        { { "x", "priority3", "red" },
          ETContextsChangedEvent { { row("a"), row("b") } },
          { "a", "b", "priority3", "red" } },
        { { "a", "priority1", "b" },
          ETPriorityContextAddedEvent { row("priority2") },
          { "a", "b", "priority2" } },
        { { "a", "priority1", "b" }, ETPriorityContextRemovedEvent {}, { "a", "b" } },
        { { "red", "a" }, ETColorContextAddedEvent { row("blue") }, { "a", "blue" } },
        { { "red", "a" }, ETColorContextRemovedEvent {}, { "a" } },
        { { "a", "b" }, ETContextRemovedEvent { row("a") }, { "b" } },
    };
    for (const auto &c : cases) {
        EditTaskInputs inputs;
        for (const QString &uuid : c.before)
            inputs.contextItems.append(row(uuid));
        const auto bloc = open(std::move(inputs), false);
        send(*bloc, c.event);
        // Compares the order as well as the members.
        EXPECT_EQ(uuidsOf(bloc->state().contextDataList), c.after);
    }

    // The colour contexts offered.
    const auto bloc = open(EditTaskInputs {}, false);
    send(*bloc, ETInitColorContextsEvent {});
    EXPECT_EQ(uuidsOf(bloc->state().colorContextsList).size(), 10);
}

// The item being typed lives in editChecklist(), apart from the list in checklists(). Adding moves
// it into the list, and taking another item for editing or saving the task must do so first, or
// the typed text would be lost. The steps run on one bloc, each starting from the list the one
// before left.
TEST_F(EditTaskBlocTest, TheItemBeingTypedIsNeverLostAndBlankItemsAreNeverAdded)
{
    const auto bloc = open(EditTaskInputs {}, false);
    const auto titles = [&] {
        QStringList result;
        for (const ChecklistItemData &item : bloc->state().checklists())
            result.append(item.title);
        return result;
    };
    send(*bloc, ETChecklistTitleChangedEvent { QStringLiteral("A") });
    send(*bloc, ETAddChecklistEvent {});
    send(*bloc, ETChecklistTitleChangedEvent { QStringLiteral("B") });
    send(*bloc, ETAddChecklistEvent {});
    EXPECT_EQ(titles(), (QStringList { "A", "B" }));
    // Adding also empties the typing slot, so the next title starts a new item instead of changing
    // B.
    EXPECT_FALSE(bloc->state().editChecklist());

    // Typing C, then taking A: C goes back into the list first.
    const ChecklistItemData a = bloc->state().checklists().first();
    send(*bloc, ETChecklistTitleChangedEvent { QStringLiteral("C") });
    send(*bloc, ETEditChecklistEvent { a });
    EXPECT_EQ(titles(), (QStringList { "B", "C" }));
    // A has left the list while it is edited, and it is still the same item by uuid.
    EXPECT_EQ(bloc->state().editChecklist()->uuid, a.uuid);
    send(*bloc, ETChecklistTitleChangedEvent { QStringLiteral("A2") });
    send(*bloc, ETAddChecklistEvent {});
    EXPECT_EQ(titles(), (QStringList { "B", "C", "A2" }));
    // The changed item returns at the end of the list, not to its old place, and keeps its uuid,
    // so it counts as an edit and not as a new item.
    EXPECT_EQ(bloc->state().checklists().last().uuid, a.uuid);

    // A blank item is dropped.
    send(*bloc, ETChecklistTitleChangedEvent { QStringLiteral("   ") });
    send(*bloc, ETAddChecklistEvent {});
    EXPECT_EQ(titles(), (QStringList { "B", "C", "A2" }));
    // Whitespace alone counts as blank, and the slot is cleared even though nothing was added.
    EXPECT_FALSE(bloc->state().editChecklist());

    // Order by a drag; an item outside the order goes last; a tick keeps the order.
    const QList<ChecklistItemData> items = bloc->state().checklists();
    // The list stands at B, C, A2. The order names only A2 and B, so C, which it leaves out,
    // follows them.
    send(*bloc, ETChecklistSortOrderChangedEvent { { items.at(2).uuid, items.at(0).uuid } });
    EXPECT_EQ(titles(), (QStringList { "A2", "B", "C" }));
    // Index 1 refers to the copy taken before the drag, so this ticks C, now the last item, and
    // the tick must not undo the new order.
    send(*bloc, ETToggleChecklistEvent { items.at(1), true });
    EXPECT_EQ(titles(), (QStringList { "A2", "B", "C" }));
    EXPECT_TRUE(bloc->state().checklists().last().completed);
    send(*bloc, ETDeleteChecklistEvent { bloc->state().checklists().first() });
    EXPECT_EQ(titles(), (QStringList { "B", "C" }));

    // Saving with an item still typed stores it.
    send(*bloc, ETTitleChangedEvent { QStringLiteral("Shopping") });
    int published = 0;
    QObject context;
    // Registered only after the title was set, so the counter sees just the repeat of the same
    // title.
    bloc->listen(&context, [&](const EditTaskState &) { ++published; });
    send(*bloc, ETTitleChangedEvent { QStringLiteral("Shopping") }); // the same title publishes nothing
    EXPECT_EQ(published, 0);
    send(*bloc, ETChecklistTitleChangedEvent { QStringLiteral("D") });
    send(*bloc, ETSaveEvent {});
    EXPECT_EQ(titles(), (QStringList { "B", "C", "D" }));
    // B, C and D each have a row; A2, deleted earlier, has none.
    EXPECT_EQ(count(QStringLiteral("Checklist")), 3);
}

// Reminder rows are written straight into the database and must be there before the editor opens,
// because it loads them then. Each row has to land in the list for its kind: relative to the
// start, relative to the end, or at a fixed time.
TEST_F(EditTaskBlocTest, TheStoredRemindersAreShownByKind)
{
    const QVTask owner = storedTaskNamed(QStringLiteral("reminded"), at(8, 8), at(8, 9));
    // An empty QVariant stores NULL in the columns a kind does not use: offset reminders have no
    // date_time, and custom ones have no date_type or offset.
    const auto reminder = [&](QVReminderType type, QVariant dateType, QVariant offset, QVariant dateTime) {
        await(source->executor().execute(
            { QStringLiteral(
                  "INSERT INTO \"Reminder\" (\"type\", \"object_id\", \"object_type\", \"date_type\", "
                  "\"offset\", \"date_time\", \"state\", \"changed_date\", \"creation_date\") "
                  "VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0)"),
              { enumCode(type), *owner.internalId, enumCode(QVObjectType::task), dateType, offset,
                dateTime } }));
    };
    reminder(QVReminderType::offset, enumCode(QVDateType::start), 15, QVariant());
    reminder(QVReminderType::offset, enumCode(QVDateType::end), 0, QVariant());
    // Wall-clock values are stored as if their fields were UTC.
    reminder(QVReminderType::custom, QVariant(), QVariant(),
             QDateTime(QDate(2024, 3, 7), QTime(20, 30), Qt::UTC).toSecsSinceEpoch());

    const auto bloc = open(editing(owner));
    const ReminderTitleFormatter titles(*deviceSettings);
    const EditTaskState &s = bloc->state();
    const QList<ReminderItemData> starts {
        { titles.formatWithOffset(15, QVDateType::start, QVObjectType::task), 15, std::nullopt }
    };
    // The expected titles come from the same formatter and settings the app uses, so the test does
    // not depend on their wording.
    EXPECT_EQ(s.startReminders, starts);
    ASSERT_EQ(s.endReminders.size(), 1);
    // An offset of 0 is a real reminder, at the very moment of the end, and must not be taken for
    // a missing value.
    EXPECT_EQ(s.endReminders.first().offsetMinutes, 0);
    ASSERT_EQ(s.customReminders.size(), 1);
    // 20:30 stored as UTC fields comes back as 20:30 on the wall clock, with no shift by the
    // device's time zone.
    EXPECT_EQ(s.customReminders.first().dateTime, at(7, 20, 30));
    EXPECT_EQ(s.customReminders.first().title, titles.formatWithDate(at(7, 20, 30)));
    // A new task has none.
    EXPECT_TRUE(open(EditTaskInputs {})->state().customReminders.isEmpty());
}
