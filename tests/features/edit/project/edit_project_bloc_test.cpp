/*
 * Drives the project editor's bloc without any window: a bloc is built over the fixture's
 * database, events are added, `settle` waits until it is no longer busy, and then its state or the
 * stored rows are compared. The tests follow a project from its first state through date, context,
 * icon and memo changes to the save, including the conversion of a task into a project. Events
 * added in a row are expected to take effect in that order, so several may be queued before one
 * wait. What a save does besides writing is read from the fixture's records of sounds, usage
 * events and broadcasts.
 */
#include "features/edit/project/edit_project_bloc.h"
#include "features/shared/edit/context_families.h"
#include "project_editor_fixture.h"

#include <gtest/gtest.h>

using testing_support::await;

namespace {

using EditProjectBlocTest = ProjectEditorTest;
using Inputs = EditProjectBloc::Inputs;

// Keeps the order of the list, so that comparing the result checks the positions of the contexts
// as well as their presence.
QStringList uuidsOf(const QList<SelectionListItem> &items)
{
    QStringList uuids;
    for (const SelectionListItem &item : items)
        uuids.append(item.uuid);
    return uuids;
}

} // namespace

TEST_F(EditProjectBlocTest, FirstStatesOfANewAnEditedAndAConvertedProject)
{
    {
        // No event has been added yet, so the state read here is what the constructor derives from
        // its inputs alone. The inner blocks end one bloc before the next is built.
        EditProjectBloc bloc(projectServices, Inputs {});
        const EditProjectState &s = bloc.state();
        EXPECT_EQ(s.title, "");
        EXPECT_EQ(s.memo, "");
        EXPECT_FALSE(s.parentFolder);
        EXPECT_TRUE(s.contextDataList.isEmpty());
        EXPECT_FALSE(s.isFavorite);
        EXPECT_TRUE(s.isActive);
        EXPECT_FALSE(s.startDate);
        EXPECT_FALSE(s.endDate);
        // An assertion that stops the test, because the next line dereferences the optional. A new
        // project starts with entry 0 of the icon table, not with no icon.
        ASSERT_TRUE(s.projectIcon);
        EXPECT_EQ(s.projectIcon->index, 0);
        EXPECT_FALSE(s.showMemo);
        bloc.add(EPInitRemindersEvent {});
        settle(bloc);
        EXPECT_TRUE(bloc.state().endReminders.isEmpty());
    }
    {
        EditProjectBloc bloc(projectServices, Inputs { .endDate = may(8, 17) });
        EXPECT_EQ(bloc.state().endDate, may(8, 17));
        EXPECT_FALSE(bloc.state().startDate);
    }
    {
        // Each value differs from what a new project starts with (active, icon 0, empty memo), so
        // a value that was not taken over from the project would show.
        const QVProject done = storedProject(QStringLiteral("done"), [](QVProject &p) {
            p.state = QVObjectState::completed;
            p.iconId = 7;
            p.memo = QStringLiteral("notes");
        });
        EditProjectBloc bloc(projectServices,
                             Inputs { .project = done, .endDate = may(8, 17), .isFavorite = true });
        EXPECT_FALSE(bloc.state().isActive);
        EXPECT_EQ(bloc.state().endDate, may(8, 17)); // the project has none
        EXPECT_FALSE(bloc.state().isFavorite); // the input is for new projects
        EXPECT_EQ(bloc.state().projectIcon->index, 7);
        EXPECT_EQ(bloc.state().memo, "notes");
    }
    {
        // The project is filled in but not saved, as in a conversion: it has a uuid and a title
        // but no row in the database. The editor must take its fields from the object itself.
        QVProject prepared;
        prepared.uuid = QStringLiteral("made");
        prepared.title = QStringLiteral("From a task");
        prepared.startDate = may(2, 9);
        prepared.isFavorite = true;
        EditProjectBloc bloc(
            projectServices,
            Inputs { .taskUuid = QStringLiteral("t1"), .project = prepared, .isFavorite = true });
        EXPECT_EQ(bloc.state().title, "From a task");
        EXPECT_EQ(bloc.state().startDate, may(2, 9));
        EXPECT_TRUE(bloc.state().isFavorite);
        EXPECT_EQ(bloc.taskUuid(), "t1");
        bloc.add(EPInitRemindersEvent {}); // an unstored project has no reminders to read
        settle(bloc);
        EXPECT_TRUE(bloc.state().startReminders.isEmpty());
    }
}

TEST_F(EditProjectBlocTest, DateChangesKeepThePairInOrder)
{
    // `start` and `end` are the dates set beforehand. `editStart` chooses which side then receives
    // `date`, and an empty `date` clears that side.
    struct Case
    {
        const char *name;
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
        bool editStart;
        std::optional<QDateTime> date;
        std::optional<QDateTime> expectedStart;
        std::optional<QDateTime> expectedEnd;
    };
    // A side that has to follow takes the new day and keeps its own time, unless that would put
    // the end before the start. With an end on the 8th at 17:00, a start on the 10th at 9:00 gives
    // an end on the 10th at 17:00. With a start on the 10th at 9:00, an end on the 8th at 7:00
    // would leave the start at 9:00 that day, after the end, so both become 7:00.
    const QList<Case> cases {
        { "a later start day moves the end to it", std::nullopt, may(8, 17), true, may(10, 9), may(10, 9),
          may(10, 17) },
        { "a start after the end on its day makes them equal", std::nullopt, may(10, 17), true, may(10, 18),
          may(10, 18), may(10, 18) },
        { "an earlier end before the moved start takes the start", may(10, 9), std::nullopt, false, may(8, 7),
          may(8, 7), may(8, 7) },
        { "an earlier end day keeps the start's time when it fits", may(10, 9), std::nullopt, false,
          may(8, 17), may(8, 9), may(8, 17) },
        { "clearing the start keeps the end", may(1, 9), may(8, 17), true, std::nullopt, std::nullopt,
          may(8, 17) },
        { "clearing the end keeps the start", may(1, 9), may(8, 17), false, std::nullopt, may(1, 9),
          std::nullopt },
        { "a start without an end leaves the end empty", std::nullopt, std::nullopt, true, may(3, 9),
          may(3, 9), std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new bloc for each case, so that no dates are carried over from the one before.
        EditProjectBloc bloc(projectServices, Inputs {});
        // The first date goes in while the other side is empty, so it is taken as it is.
        if (c.start)
            bloc.add(EPStartDateChangedEvent { c.start });
        if (c.end)
            bloc.add(EPEndDateChangedEvent { c.end });
        // The edit is queued behind the dates set above, and one wait covers them all. The
        // expected pair holds only if the events are handled in the order in which they were
        // added.
        if (c.editStart)
            bloc.add(EPStartDateChangedEvent { c.date });
        else
            bloc.add(EPEndDateChangedEvent { c.date });
        settle(bloc);
        EXPECT_EQ(bloc.state().startDate, c.expectedStart);
        EXPECT_EQ(bloc.state().endDate, c.expectedEnd);
    }
}

TEST_F(EditProjectBlocTest, ContextEventsKeepOnePriorityAndOneColourAfterThePlainOnes)
{
    // The priority stands before the colour here. Adding priority2 then drops priority1 and
    // appends the new one, which gives x, red, priority2.
    EditProjectBloc bloc(projectServices,
                         Inputs { .contextItems = { row("x"), row("priority1"), row("red") } });
    bloc.add(EPPriorityContextAddedEvent { row("priority2") });
    settle(bloc);
    EXPECT_EQ(uuidsOf(bloc.state().contextDataList), (QStringList { "x", "red", "priority2" }));
    // The event carries the plain contexts only: a and b replace x, while the priority and the
    // colour survive. They are put back with the priority first, so red, which stood before
    // priority2, now follows it.
    bloc.add(EPContextsChangedEvent { { row("a"), row("b") } });
    settle(bloc);
    EXPECT_EQ(uuidsOf(bloc.state().contextDataList), (QStringList { "a", "b", "priority2", "red" }));
    // Three changes before one wait: aqua takes the place of red, a goes, and the priority goes.
    // Removing a priority or a colour needs no uuid, since there is at most one of either.
    bloc.add(EPColorContextAddedEvent { row("aqua") });
    bloc.add(EPContextRemovedEvent { row("a") });
    bloc.add(EPPriorityContextRemovedEvent {});
    settle(bloc);
    EXPECT_EQ(uuidsOf(bloc.state().contextDataList), (QStringList { "b", "aqua" }));
    bloc.add(EPColorContextRemovedEvent {});
    settle(bloc);
    EXPECT_EQ(uuidsOf(bloc.state().contextDataList), (QStringList { "b" }));
}

TEST_F(EditProjectBlocTest, TheColourContextsOfferedAreReadOnce)
{
    // The seeded database holds the ten colour contexts below "color".
    EditProjectBloc bloc(projectServices, Inputs {});
    bloc.add(EPInitColorContextsEvent {});
    // Waits for the list itself to be filled, as the contexts are read from the database after the
    // event is added.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !bloc.state().colorContextsList.isEmpty(); }));
    QStringList offered = uuidsOf(bloc.state().colorContextsList);
    // Both lists are sorted before the comparison, so this checks which colours are offered and
    // not the order in which they appear.
    offered.sort();
    QStringList colours = ContextFamilies::colorUuids();
    colours.sort();
    EXPECT_EQ(offered, colours);
    EXPECT_EQ(bloc.state().colorContextsList.first().icon, QChar(0xE802));
}

TEST_F(EditProjectBlocTest, IconsMemoAndTheSavedValues)
{
    // A stored id outside the table shows entry 0 and is saved unchanged.
    const QVProject odd = storedProject(QStringLiteral("odd"), [](QVProject &p) { p.iconId = 77; });
    {
        EditProjectBloc bloc(projectServices, Inputs { .project = odd });
        EXPECT_EQ(bloc.state().projectIcon->index, 0);
        // The save is requested without waiting for the memo event, and must still include the new
        // memo.
        bloc.add(EPMemoChangedEvent { QStringLiteral("   ") });
        bloc.requestSave();
        settle(bloc);
        const std::optional<QVProject> saved = stored<QVProject>(QStringLiteral("odd"));
        // The icon shown is entry 0, but it was not chosen by the user. Saving what is shown would
        // overwrite 77 with 0 although only the memo was edited.
        EXPECT_EQ(saved->iconId, 77);
        // An optional equals a text only when it holds one, so three spaces are stored as an empty
        // memo, which is different from no memo at all.
        EXPECT_EQ(saved->memo, QString()); // spaces are handed over and trimmed by the save
    }
    {
        // `odd` is still the copy made before the first save, with icon 77. Choosing an icon
        // explicitly must replace the unknown id.
        EditProjectBloc bloc(projectServices, Inputs { .project = odd });
        bloc.add(EPIconChangedEvent { IconHelper::allProjectIcons().at(34) });
        bloc.requestSave();
        settle(bloc);
        EXPECT_EQ(stored<QVProject>(QStringLiteral("odd"))->iconId, 34);
    }
    {
        // No icon saves icon 0; an empty memo saves no memo.
        EditProjectBloc bloc(projectServices,
                             Inputs { .project = *stored<QVProject>(QStringLiteral("odd")) });
        // The project was read again from the database above, so this starts from icon 34. An
        // empty icon in the event clears the choice in the state, and the save has to turn that
        // into a number.
        bloc.add(EPIconChangedEvent { std::nullopt });
        bloc.add(EPMemoChangedEvent { QString() });
        settle(bloc);
        EXPECT_FALSE(bloc.state().projectIcon);
        bloc.requestSave();
        settle(bloc);
        const std::optional<QVProject> saved = stored<QVProject>(QStringLiteral("odd"));
        EXPECT_EQ(saved->iconId, 0);
        EXPECT_FALSE(saved->memo);
    }
}

TEST_F(EditProjectBlocTest, TwoSavesWriteOneProject)
{
    // Declared before the bloc, because the callback holds a reference to the list and must not
    // outlive it.
    QList<QVProject> saved;
    EditProjectBloc bloc(
        projectServices,
        Inputs { .isFavorite = true, .onSaved = [&saved](const QVProject &p) { saved.append(p); } });
    bloc.add(EPTitleChangedEvent { QStringLiteral(" Garden ") });
    bloc.add(EPParentChangedEvent { SelectionListItem::noCategory() });
    // The second request comes before the first has been waited for. It must neither write a
    // second row nor call `onSaved` again.
    bloc.requestSave();
    bloc.requestSave();
    settle(bloc);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().title, "Garden");
    EXPECT_TRUE(saved.first().isFavorite);
    // The no-category entry is a choice in the list, not a folder, so it must end up as an empty
    // parent and not as a uuid.
    EXPECT_FALSE(saved.first().parentUuid);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Project WHERE title = 'Garden'")).toInt(), 1);
    EXPECT_EQ(usageEvents, QList<AnalyticsEventType> { AnalyticsEventType::projectCreation });
    EXPECT_EQ(sounds, QStringList { "assets/sounds/create.wav" });
}

TEST_F(EditProjectBlocTest, AConversionStoresTheProjectAndDeletesTheTaskTogether)
{
    // The failing round comes first. Both rounds use the same database, so task and project get
    // their own uuids in each and cannot be mistaken for those of the other round.
    for (const bool failing : { true, false }) {
        SCOPED_TRACE(failing ? "the deletion fails" : "the deletion succeeds");
        const QString taskUuid = failing ? QStringLiteral("t-fail") : QStringLiteral("t-ok");
        task(taskUuid);
        // The condition names t-fail alone, so the deletion of t-ok in the second round does not
        // match it.
        if (failing)
            failWrites(QStringLiteral("Task"), QStringLiteral("OLD.uuid = 't-fail'"));
        QVProject prepared;
        prepared.uuid = failing ? QStringLiteral("p-fail") : QStringLiteral("p-ok");
        prepared.title = QStringLiteral("Made");
        prepared.creationDate = now();
        QList<QVProject> saved;
        // Cleared after the task has been stored and before the save, so that the lists hold only
        // what this round's save causes.
        sounds.clear();
        usageEvents.clear();
        broadcasts.clear();
        EditProjectBloc bloc(projectServices,
                             Inputs { .taskUuid = taskUuid,
                                      .project = prepared,
                                      .onSaved = [&saved](const QVProject &p) { saved.append(p); } });
        bloc.requestSave();
        settle(bloc);
        const std::optional<QVTask> task = stored<QVTask>(taskUuid);
        // The row is expected in both rounds: deleting a task changes its state and leaves the row
        // in place.
        ASSERT_TRUE(task);
        if (failing) {
            // The project must not remain when the task could not be deleted. Otherwise the user
            // would have the same work twice, once as a project and once as a task.
            EXPECT_FALSE(stored<QVProject>(prepared.uuid));
            EXPECT_EQ(task->state, QVObjectState::active);
            EXPECT_TRUE(saved.isEmpty());
            EXPECT_TRUE(sounds.isEmpty());
            EXPECT_TRUE(broadcasts.isEmpty());
            continue;
        }
        ASSERT_TRUE(stored<QVProject>(prepared.uuid));
        EXPECT_EQ(task->state, QVObjectState::deleted);
        EXPECT_EQ(saved.size(), 1);
        // A conversion sounds like an edit and is not counted as a creation, although the
        // project's row is new.
        EXPECT_EQ(sounds, QStringList { "assets/sounds/edit.wav" });
        EXPECT_FALSE(usageEvents.contains(AnalyticsEventType::projectCreation));
        // Announced after the commit: the project first, then the task.
        ASSERT_EQ(broadcasts.size(), 2);
        EXPECT_EQ(broadcasts.at(0).first, QVObjectType::project);
        EXPECT_EQ(broadcasts.at(1).first, QVObjectType::task);
    }
}

TEST_F(EditProjectBlocTest, AStoredProjectsRemindersAreListedByKind)
{
    const QVProject plan = storedProject(QStringLiteral("plan"));
    // Writes the row directly in SQL, with an absent date type or offset as NULL. Only type 1 gets
    // a date of its own. The row refers to the project by its internal id, so the project has to
    // be stored first.
    const auto reminder = [&](int type, std::optional<int> dateType, std::optional<int> offset) {
        exec(QStringLiteral(
                 "INSERT INTO Reminder (object_id, object_type, type, date_type, \"offset\", date_time, "
                 "state, changed_date, creation_date) VALUES (%1, %2, %3, %4, %5, %6, 0, 100, 100)")
                 .arg(*plan.internalId)
                 .arg(enumCode(QVObjectType::project))
                 .arg(type)
                 .arg(dateType ? QString::number(*dateType) : QStringLiteral("NULL"))
                 .arg(offset ? QString::number(*offset) : QStringLiteral("NULL"))
                 .arg(type == 1 ? QStringLiteral("1715335200") : QStringLiteral("NULL")));
    };
    reminder(0, 0, 30); // 30 minutes before the start
    reminder(0, 1, 60); // an hour before the end
    reminder(0, 1, 0);
    reminder(1, std::nullopt, std::nullopt); // at a fixed moment
    EditProjectBloc bloc(projectServices, Inputs { .project = plan });
    bloc.add(EPInitRemindersEvent {});
    // The fixed-moment reminder is the one waited for. The start and end lists are expected to be
    // filled by the time it appears.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !bloc.state().customReminders.isEmpty(); }));
    const EditProjectState &s = bloc.state();
    ASSERT_EQ(s.startReminders.size(), 1);
    EXPECT_EQ(s.startReminders.first().offsetMinutes, 30);
    ASSERT_EQ(s.endReminders.size(), 2);
    // The reminder an hour ahead comes before the one with offset 0.
    EXPECT_EQ(s.endReminders.at(0).offsetMinutes, 60);
    EXPECT_FALSE(s.endReminders.at(0).title.isEmpty());
    ASSERT_EQ(s.customReminders.size(), 1);
    EXPECT_TRUE(s.customReminders.first().dateTime);
    EXPECT_FALSE(s.customReminders.first().title.contains(QLatin1Char('{')));
}
