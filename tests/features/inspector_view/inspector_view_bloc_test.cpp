/*
 * Exercises the bloc behind the inspector pane without any widget. Tests store objects in the test
 * database, get a loaded bloc from `inspector(uuid, type)`, send it events with `add()` and call
 * `idle()` before they read its state or the stored object. Changes come back to the state by way
 * of a broadcast that makes the bloc read again, so a status action is checked both in the
 * database and in the item. The last test needs no database and fixes the text forms of events and
 * state.
 */
#include "core/domain/util/data_change_notifier.h"
#include "core/domain/util/object_helper.h"
#include "inspector_fixture.h"

namespace {

using testing_support::await;

// Used for the titles that the bloc fills in when an object has no parent to name.
QString blocText(const char *key)
{
    return translate(QString::fromLatin1(key));
}

TEST_F(InspectorTest, LoadsWhatThePaneShowsOfEachKind)
{
    folderObject(QStringLiteral("Home"));
    folderObject(QStringLiteral("Garden"), QStringLiteral("Home"));
    context(QStringLiteral("Errands"));
    context(QStringLiteral("Shop"), QStringLiteral("Errands"));
    // Saved as deleted but still linked from "Dated" below, so the record exists and the bloc has
    // to leave it out by its state.
    QVContext gone = object<QVContext>(QStringLiteral("Gone"));
    gone.state = QVObjectState::deleted;
    save(gone);

    QVProject dated = object<QVProject>(QStringLiteral("Dated"));
    dated.parentUuid = QStringLiteral("Garden");
    dated.endDate = at(9, 18);
    // "Shop" comes before "Errands" although it was stored later, so the expected order can come
    // only from this list. The deleted context stands between them to show that the gap closes.
    dated.contextUuids = { QStringLiteral("Shop"), QStringLiteral("Gone"), QStringLiteral("Errands") };
    dated.isFavorite = true;
    save(dated);
    // Ended on day 1 and completed on day 2, with a parent uuid for which no folder is stored: one
    // object for the overdue status, the completion date and the default parent title.
    QVProject late = object<QVProject>(QStringLiteral("Late"));
    late.endDate = at(1, 9);
    late.state = QVObjectState::completed;
    late.completionDate = at(2, 9);
    late.parentUuid = QStringLiteral("NoSuchFolder");
    save(late);
    projectObject(QStringLiteral("Plain"));

    // A location without an object leaves the pane empty, as does a uuid that is no stored object.
    EXPECT_FALSE(ObjectHelper::extractObjectUuid(QStringLiteral("/projects")));
    // The location names no object, so the bloc is created without a uuid and has no item to show.
    EXPECT_EQ(
        item(inspector(ObjectHelper::extractObjectUuid(QStringLiteral("/projects")), InspectorType::project)),
        nullptr);
    EXPECT_EQ(item(inspector(QStringLiteral("no_context"), InspectorType::context)), nullptr);

    // End date only: a range text and the end's text, no start text, the status from the end.
    const InspectorItemData *project = item(inspector(QStringLiteral("Dated"), InspectorType::project));
    // Stops the test here, because the lines below dereference the item.
    ASSERT_NE(project, nullptr);
    ASSERT_TRUE(project->datesInfo);
    EXPECT_FALSE(project->datesInfo->datesTitle.isEmpty());
    EXPECT_FALSE(project->datesInfo->startDateTitle);
    EXPECT_TRUE(project->datesInfo->endDateTitle);
    EXPECT_EQ(project->datesInfo->status, DatesStatus::other);
    EXPECT_EQ(project->parentTitle, QStringLiteral("Garden"));
    EXPECT_EQ(project->parentUuid, QStringLiteral("Garden"));
    EXPECT_TRUE(project->isFavorite);
    EXPECT_EQ(project->isCancelled(), false);
    // Deleted contexts are left out; the others keep the project's order.
    QStringList contexts;
    for (const LinkedObjectInfo &info : project->contextInfoList)
        contexts.append(info.title);
    EXPECT_EQ(contexts, (QStringList { QStringLiteral("Shop"), QStringLiteral("Errands") }));

    // A completed project past its end is overdue; a missing parent gives the default title.
    const InspectorItemData *completed = item(inspector(QStringLiteral("Late"), InspectorType::project));
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->datesInfo->status, DatesStatus::overdue);
    EXPECT_TRUE(completed->isCompleted);
    EXPECT_EQ(completed->completionDate, at(2, 9));
    EXPECT_EQ(completed->parentTitle, blocText("no_folder_title"));
    // The uuid that leads nowhere is dropped along with the title, so the pane has no folder to
    // link to.
    EXPECT_FALSE(completed->parentUuid);

    const InspectorItemData *plain = item(inspector(QStringLiteral("Plain"), InspectorType::project));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->datesInfo);
    EXPECT_TRUE(plain->contextInfoList.isEmpty());

    const InspectorItemData *folder = item(inspector(QStringLiteral("Garden"), InspectorType::folder));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->parentTitle, QStringLiteral("Home"));
    EXPECT_EQ(folder->parentUuid, QStringLiteral("Home"));
    EXPECT_EQ(folder->objectType, QVObjectType::folder);
    // A folder at the top level gets the same default title as a project whose parent can't be
    // found.
    EXPECT_EQ(item(inspector(QStringLiteral("Home"), InspectorType::folder))->parentTitle,
              blocText("no_folder_title"));

    // A context names its parent context but carries no parent uuid and no status.
    const InspectorItemData *sub = item(inspector(QStringLiteral("Shop"), InspectorType::context));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->parentTitle, QStringLiteral("Errands"));
    EXPECT_FALSE(sub->parentUuid);
    EXPECT_FALSE(sub->cancelled);
    EXPECT_EQ(item(inspector(QStringLiteral("Errands"), InspectorType::context))->parentTitle,
              blocText("no_context_title"));
}

TEST_F(InspectorTest, StoredDatesShowWithTheirTimeOnlyWhenTheTimeSettingsAreOn)
{
    QVProject both = object<QVProject>(QStringLiteral("Both"));
    both.startDate = at(6, 9);
    both.endDate = at(9, 18);
    save(both);
    // Start and end title under each value of the setting, so that the two readings can be
    // compared after the loop.
    QMap<bool, std::pair<QString, QString>> titles;
    for (const bool times : { false, true }) {
        // Both settings are changed before the bloc is created, so its first read already uses
        // them.
        settings->provide(AppSettingKeys::showTaskStartTimes, times);
        settings->provide(AppSettingKeys::showTaskEndTimes, times);
        const InspectorItemData *project = item(inspector(QStringLiteral("Both"), InspectorType::project));
        ASSERT_NE(project, nullptr);
        ASSERT_TRUE(project->datesInfo);
        ASSERT_TRUE(project->datesInfo->startDateTitle) << times;
        ASSERT_TRUE(project->datesInfo->endDateTitle) << times;
        titles[times] = { *project->datesInfo->startDateTitle, *project->datesInfo->endDateTitle };
    }
    // Without the times: the two days alone; with them: the same days followed by their times.
    EXPECT_NE(titles[false].first, titles[false].second);
    // The space belongs to the expected prefix, so the day's text must be complete and followed by
    // something more, not just run on into other characters.
    EXPECT_TRUE(titles[true].first.startsWith(titles[false].first + u' '))
        << titles[true].first.toStdString();
    EXPECT_TRUE(titles[true].second.startsWith(titles[false].second + u' '))
        << titles[true].second.toStdString();
}

TEST_F(InspectorTest, FindsTheRunningObjectInsideTheInspectedOne)
{
    folderObject(QStringLiteral("Home"));
    folderObject(QStringLiteral("Garden"), QStringLiteral("Home"));
    const QVProject roses = projectObject(QStringLiteral("Roses"), QStringLiteral("Garden"));
    const QVTask prune = storedTask(task(QStringLiteral("Prune")), QStringLiteral("Roses"));
    projectObject(QStringLiteral("Elsewhere"));
    context(QStringLiteral("Errands"));
    context(QStringLiteral("Shop"), QStringLiteral("Errands"));
    // "Buy" lies in "Elsewhere" and is tied to "Shop" by its context alone, so the context
    // inspectors can't find it through a folder or project.
    QVTask buy = task(QStringLiteral("Buy"));
    buy.contextUuids = { QStringLiteral("Shop") };
    buy = storedTask(buy, QStringLiteral("Elsewhere"));

    // Creates a new bloc for each question, so the answer reflects the timing that runs now. Gives
    // the uuid of the running object inside the inspected one, or "none".
    const auto child = [this](const QString &uuid, InspectorType type) -> QString {
        InspectorViewBloc *bloc = inspector(uuid, type);
        const auto &running = bloc->state().activeTimingChildObject;
        return running ? running->uuid : QStringLiteral("none");
    };

    // Its own timing is no child.
    timing(roses, at(5, 11));
    EXPECT_EQ(child(QStringLiteral("Roses"), InspectorType::project), QStringLiteral("none"));
    EXPECT_EQ(child(QStringLiteral("Home"), InspectorType::folder), QStringLiteral("Roses"));
    // Each timing is stopped before the next one starts, so running() has a single entry and
    // first() is the right one.
    await(timings->stopTimings({ running().first().uuid }, at(5, 11, 30), at(5, 11, 30)));

    // A task of the project, and of the folders above it.
    timing(prune, at(5, 11, 40));
    EXPECT_EQ(child(QStringLiteral("Roses"), InspectorType::project), QStringLiteral("Prune"));
    // The search passes through several levels: "Prune" lies in "Roses", which lies in "Garden",
    // which lies in "Home".
    EXPECT_EQ(child(QStringLiteral("Home"), InspectorType::folder), QStringLiteral("Prune"));
    EXPECT_EQ(child(QStringLiteral("Elsewhere"), InspectorType::project), QStringLiteral("none"));
    await(timings->stopTimings({ running().first().uuid }, at(5, 11, 45), at(5, 11, 45)));

    // A context inspector finds a task tagged with one of its sub-contexts.
    timing(buy, at(5, 11, 50));
    // Found by way of the parent of its context: "Buy" is tagged with "Shop", which lies under
    // "Errands".
    EXPECT_EQ(child(QStringLiteral("Errands"), InspectorType::context), QStringLiteral("Buy"));
    EXPECT_EQ(child(QStringLiteral("Shop"), InspectorType::context), QStringLiteral("Buy"));
    EXPECT_EQ(child(QStringLiteral("Roses"), InspectorType::project), QStringLiteral("none"));
}

TEST_F(InspectorTest, ActivationIsRefusedInsideCancelledFolders)
{
    using Status = QVObjectStatus;
    folderObject(QStringLiteral("C"));
    folderObject(QStringLiteral("B"), QStringLiteral("C"), Status::cancelled);
    folderObject(QStringLiteral("A"), QStringLiteral("B"), Status::cancelled);
    projectObject(QStringLiteral("P"), QStringLiteral("A"), Status::cancelled);

    // A and B cancelled under an active C: the refusal names B and nothing changes.
    InspectorViewBloc *bloc = inspector(QStringLiteral("P"), InspectorType::project);
    bloc->add(IVActivateObjectEvent {});
    idle(bloc);
    const std::shared_ptr<const CancelledObjectInfo> first = bloc->state().cancelledObjectInfo;
    ASSERT_TRUE(first);
    // The walk goes up from "P" for as long as the folders are cancelled: "A", then "B", and it
    // stops at the active "C". It names the highest cancelled folder it met, the one to activate
    // first.
    EXPECT_EQ(first->uuid, QStringLiteral("B"));
    EXPECT_EQ(first->parentName, QStringLiteral("B"));
    EXPECT_EQ(stored<QVProject>(QStringLiteral("P"))->objectStatus, Status::cancelled);

    // A second refusal is a new record, so a listener sees it again.
    const InspectorViewState before = bloc->state();
    bloc->add(IVActivateObjectEvent {});
    idle(bloc);
    ASSERT_TRUE(bloc->state().cancelledObjectInfo);
    EXPECT_NE(bloc->state().cancelledObjectInfo->id, first->id);
    EXPECT_FALSE(bloc->state() == before);

    // Only B cancelled: the project lies in the active A and is activated.
    QVFolder a = *stored<QVFolder>(QStringLiteral("A"));
    a.objectStatus = Status::defaultStatus;
    save(a);
    idle(bloc);
    bloc->add(IVActivateObjectEvent {});
    idle(bloc);
    EXPECT_EQ(stored<QVProject>(QStringLiteral("P"))->objectStatus, Status::defaultStatus);
    EXPECT_FALSE(item(bloc)->isCancelled());

    // Two cancelled folders that name each other as parent: the walk ends.
    folderObject(QStringLiteral("X"), std::nullopt, Status::cancelled);
    // "Y" is stored with "X" as its parent, and "X" is then saved again with "Y" as its parent,
    // which closes the loop. The ASSERT below makes sure that the loop really is in the database.
    folderObject(QStringLiteral("Y"), QStringLiteral("X"), Status::cancelled);
    QVFolder x = *stored<QVFolder>(QStringLiteral("X"));
    x.parentUuid = QStringLiteral("Y");
    save(x);
    ASSERT_EQ(stored<QVFolder>(QStringLiteral("X"))->parentUuid, QStringLiteral("Y"));
    projectObject(QStringLiteral("Q"), QStringLiteral("X"), Status::cancelled);
    InspectorViewBloc *looped = inspector(QStringLiteral("Q"), InspectorType::project);
    looped->add(IVActivateObjectEvent {});
    idle(looped);
    ASSERT_TRUE(looped->state().cancelledObjectInfo);
    // From "Q" the walk meets "X", then "Y", whose parent "X" it has already seen. It ends there
    // and reports the last new folder, "Y".
    EXPECT_EQ(looped->state().cancelledObjectInfo->uuid, QStringLiteral("Y"));
    EXPECT_EQ(stored<QVProject>(QStringLiteral("Q"))->objectStatus, Status::cancelled);
}

TEST_F(InspectorTest, StatusActionsChangeTheInspectedObject)
{
    folderObject(QStringLiteral("Garden"));
    projectObject(QStringLiteral("Roses"), QStringLiteral("Garden"));
    InspectorViewBloc *project = inspector(QStringLiteral("Roses"), InspectorType::project);
    project->add(IVCancelObjectEvent {});
    idle(project);
    EXPECT_EQ(stored<QVProject>(QStringLiteral("Roses"))->objectStatus, QVObjectStatus::cancelled);
    EXPECT_TRUE(item(project)->isCancelled()); // the broadcast brought a new read

    InspectorViewBloc *folder = inspector(QStringLiteral("Garden"), InspectorType::folder);
    folder->add(IVArchiveObjectEvent {});
    idle(folder);
    EXPECT_EQ(stored<QVFolder>(QStringLiteral("Garden"))->objectStatus, QVObjectStatus::archived);
    // Read from the bloc's state, which shows the new status after the broadcast without a further
    // request from the test.
    EXPECT_TRUE(item(folder)->isArchived());

    projectObject(QStringLiteral("Lawn"));
    InspectorViewBloc *lawn = inspector(QStringLiteral("Lawn"), InspectorType::project);
    // The flag tells whether the object is complete now, so false asks for completion.
    lawn->add(IVToggleCompletionEvent { QStringLiteral("Lawn"), false });
    idle(lawn);
    EXPECT_EQ(stored<QVProject>(QStringLiteral("Lawn"))->state, QVObjectState::completed);
    EXPECT_TRUE(item(lawn)->isCompleted);
    // The list covers the whole test, so it also shows that cancelling and archiving made no
    // sound.
    EXPECT_EQ(playedSounds, QStringList { QStringLiteral("assets/sounds/done.wav") });
}

TEST_F(InspectorTest, ABurstOfBroadcastsGivesOneRead)
{
    projectObject(QStringLiteral("Roses"));
    InspectorViewBloc *bloc = inspector(QStringLiteral("Roses"), InspectorType::project);
    // Taken after the first load, so the difference counts only the reads that the broadcasts
    // cause.
    const int before = bloc->loadCount();
    const std::shared_ptr<const InspectorData> shown = bloc->state().inspectorData;
    // The five calls follow each other without a return to the event loop, so the bloc can gather
    // them into the one read that idle() waits for.
    for (int i = 0; i < 5; ++i)
        changes->notify(DataChange(QVObjectType::task));
    idle(bloc);
    EXPECT_EQ(bloc->loadCount(), before + 1);
    EXPECT_NE(bloc->state().inspectorData, shown); // every load is a new record

    // A selection change reads the new object; none empties the pane.
    projectObject(QStringLiteral("Lawn"));
    // The bloc is the same, so changing the selection needs no new one.
    bloc->add(IVSelectionChangedEvent { QStringLiteral("Lawn") });
    idle(bloc);
    EXPECT_EQ(item(bloc)->uuid, QStringLiteral("Lawn"));
    bloc->add(IVSelectionChangedEvent { std::nullopt });
    idle(bloc);
    EXPECT_EQ(item(bloc)->uuid, QStringLiteral("Roses")); // back to the uuid it was made with
}

// The texts are compared in full, so names, order of fields and punctuation are fixed: a boolean
// is written as "true", and an empty part of the state as "null".
TEST(InspectorViewEventTest, TextForms)
{
    EXPECT_EQ(toString(IVRequestDataEvent {}), QStringLiteral("InspectorViewEvent.requestData()"));
    EXPECT_EQ(toString(IVSelectionChangedEvent { QStringLiteral("a") }),
              QStringLiteral("InspectorViewEvent.selectionChanged(objectUuid: a)"));
    EXPECT_EQ(toString(IVToggleCompletionEvent { QStringLiteral("p"), true }),
              QStringLiteral("InspectorViewEvent.toggleCompletion(uuid: p, isComplete: true)"));
    EXPECT_EQ(InspectorViewState {}.toString(),
              QStringLiteral("InspectorViewState(inspectorData: null, selectedUuid: null, "
                             "activeTimingChildObject: null, cancelledObjectInfo: null)"));
}

} // namespace
