/*
 * Runs the save use cases and the editors' state holders without a window and checks what reaches
 * the database, the broadcasts, the sounds and the usage events. The first tests call a use case
 * with the typed values and the edited object, or none for a new one. The later ones send change
 * events to a bloc and wait until it is no longer busy, because a picked parent is checked before
 * the state takes it. Where broadcasts are compared, they are cleared after the starting objects
 * are stored, so only the save under test is seen.
 */
#include "features/edit/context/edit_context_bloc.h"
#include "features/edit/context/save_context_use_case.h"
#include "features/edit/folder/edit_folder_bloc.h"
#include "features/edit/folder/save_folder_use_case.h"
#include "support/small_editors_fixture.h"

#include <gtest/gtest.h>

using testing_support::await;
using testing_support::waitUntil;

namespace {

class ObjectSaveTest : public SmallEditorsTest
{ };

// Plays the part of the entry a picker returns; the blocs are given only the uuid and a title
// equal to it.
SelectionListItem row(const QString &uuid)
{
    SelectionListItem item;
    item.uuid = uuid;
    item.title = uuid;
    return item;
}

} // namespace

TEST_F(ObjectSaveTest, ANewContextIsStandardTrimmedAndAnnouncedAsCreated)
{
    const QVContext parent = titledContext(QStringLiteral("garden"));
    broadcasts.clear();
    const QVContext saved = await(SaveContextUseCase(services, QStringLiteral("  Calls  "),
                                                     QStringLiteral("   "), parent.uuid, true, std::nullopt)
                                      .call());
    // `this->` is needed because the new variable has the same name as the fixture's method and
    // hides it from its own initialiser on.
    const std::optional<QVContext> stored = this->stored<QVContext>(saved.uuid);
    ASSERT_TRUE(stored);
    // Version 4, the random kind of uuid, is required for a new object.
    EXPECT_EQ(QUuid(saved.uuid).version(), QUuid::Random);
    EXPECT_EQ(stored->title, "Calls");
    EXPECT_EQ(stored->memo, QString()); // a memo of spaces is kept as empty text
    EXPECT_EQ(stored->type, QVContextType::standard);
    EXPECT_EQ(stored->iconId, 0);
    EXPECT_EQ(stored->parentUuid, parent.uuid);
    EXPECT_TRUE(stored->isFavorite);
    // A new context is unsynchronised and yet lists no changed fields; names are recorded when an
    // already synchronised object is edited, as a later test shows.
    EXPECT_FALSE(stored->isSynced);
    EXPECT_TRUE(stored->syncFields.isEmpty());
    EXPECT_EQ(stored->creationDate, now());
    EXPECT_EQ(
        broadcasts,
        (QList<std::pair<QVObjectType, EventType>> { { QVObjectType::context, EventType::createContext } }));
}

TEST_F(ObjectSaveTest, ANewFolderHasTheDefaultStatusAndNoMemoWhenNoneIsGiven)
{
    broadcasts.clear();
    const QVFolder saved = await(SaveFolderUseCase(services, QStringLiteral("Workbench"), std::nullopt,
                                                   std::nullopt, false, std::nullopt)
                                     .call());
    const std::optional<QVFolder> stored = this->stored<QVFolder>(saved.uuid);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->objectStatus, QVObjectStatus::defaultStatus);
    EXPECT_EQ(stored->shareType, QVShareType::personal);
    // A memo that was not given stays absent, whereas the memo of spaces in the test above ended
    // as empty text.
    EXPECT_FALSE(stored->memo.has_value());
    EXPECT_FALSE(stored->parentUuid.has_value());
    EXPECT_EQ(
        broadcasts,
        (QList<std::pair<QVObjectType, EventType>> { { QVObjectType::folder, EventType::createFolder } }));
}

TEST_F(ObjectSaveTest, AnEditedSynchronisedContextRecordsTheChangedNames)
{
    // The last argument stores the context as already synchronised, the condition for changed
    // names to be recorded at all.
    const QVContext edited = titledContext(QStringLiteral("garden"), std::nullopt, true);
    titledContext(QStringLiteral("shed"));
    broadcasts.clear();
    await(SaveContextUseCase(services, QStringLiteral("GARDEN"), QStringLiteral("note"),
                             QStringLiteral("shed"), false, edited)
              .call());
    const std::optional<QVContext> stored = this->stored<QVContext>(QStringLiteral("garden"));
    EXPECT_EQ(stored->title, "GARDEN");
    EXPECT_EQ(stored->parentUuid, "shed");
    EXPECT_FALSE(stored->isSynced);
    // The title typed is the one already stored, so it is not in the list. The memo and the parent
    // did change, and uuid and changed_date are recorded along with them. Comparing lists fixes
    // the order too.
    EXPECT_EQ(QStringList(stored->syncFields.begin(), stored->syncFields.end()),
              (QStringList { "memo", "parent", "uuid", "changed_date" }));
    // An edit is announced with EventType::none; the create event is for new objects.
    EXPECT_EQ(broadcasts,
              (QList<std::pair<QVObjectType, EventType>> { { QVObjectType::context, EventType::none } }));
}

TEST_F(ObjectSaveTest, AnUnchangedSynchronisedObjectIsNotWrittenAgain)
{
    const QVContext context = titledContext(QStringLiteral("garden"), std::nullopt, true);
    const QVFolder folder = titledFolder(QStringLiteral("workbench"), std::nullopt, true);
    broadcasts.clear();
    // Spaces around the typed title are not a change.
    await(SaveContextUseCase(services, QStringLiteral(" GARDEN "), std::nullopt, std::nullopt, false, context)
              .call());
    await(SaveFolderUseCase(services, QStringLiteral("WORKBENCH"), std::nullopt, std::nullopt, false, folder)
              .call());
    // A write would have cleared isSynced, as the edited context above shows. The flag still set
    // and no broadcast together mean that both saves ended without touching the row.
    EXPECT_TRUE(this->stored<QVContext>(QStringLiteral("garden"))->isSynced);
    EXPECT_TRUE(this->stored<QVFolder>(QStringLiteral("workbench"))->isSynced);
    EXPECT_TRUE(broadcasts.isEmpty());

    // An object that never reached the server is written whatever changed.
    const QVFolder local = titledFolder(QStringLiteral("local"));
    await(SaveFolderUseCase(services, QStringLiteral("LOCAL"), std::nullopt, std::nullopt, false, local)
              .call());
    // The title is the stored one, since the fixture writes the uuid in capitals. The one
    // broadcast therefore comes from the folder being unsynchronised and not from a change.
    EXPECT_EQ(broadcasts.size(), 1);
}

TEST_F(ObjectSaveTest, ThePickersNoParentRowsAreStoredAsNoParent)
{
    const QVContext context = titledContext(QStringLiteral("child"), QStringLiteral("garden"));
    titledContext(QStringLiteral("garden"));
    // The child was first stored before its parent existed, so it is saved again now that "garden"
    // can be found. The assertion that follows makes sure there is a link to remove; without it
    // the test could pass on a child that never had a parent.
    save(context);
    ASSERT_FALSE(parentIdOf(QStringLiteral("Context"), QStringLiteral("child")).isEmpty());
    // This uuid belongs to the picker's no-parent row and not to a context. The use case has to
    // turn it into an absent parent, both in the object it returns and in the row.
    const QVContext saved = await(SaveContextUseCase(services, QStringLiteral("child"), std::nullopt,
                                                     SelectionListItem::noContextUuid, false, context)
                                      .call());
    EXPECT_FALSE(saved.parentUuid.has_value());
    EXPECT_EQ(parentIdOf(QStringLiteral("Context"), QStringLiteral("child")), QString());

    titledFolder(QStringLiteral("top"));
    const QVFolder folder = titledFolder(QStringLiteral("inner"), QStringLiteral("top"));
    // For a folder the empty uuid must end the same way, as no parent.
    await(
        SaveFolderUseCase(services, QStringLiteral("inner"), std::nullopt, QString(), false, folder).call());
    EXPECT_EQ(parentIdOf(QStringLiteral("Folder"), QStringLiteral("inner")), QString());
}

// --- the state holders ---

TEST_F(ObjectSaveTest, AParentInsideTheEditedObjectIsIgnoredAndAnyOtherIsTaken)
{
    // Builds the chain a, b inside a, c inside b. Picking a is refused as the object itself, and
    // picking c because its parents lead over b back to a; either one would close a loop.
    const QVContext edited = titledContext(QStringLiteral("a"));
    titledContext(QStringLiteral("b"), QStringLiteral("a"));
    titledContext(QStringLiteral("c"), QStringLiteral("b"));
    titledContext(QStringLiteral("other"));
    EditContextBloc bloc(editorServices, edited, std::nullopt, false, {}, false);
    for (const QString &inside : { QStringLiteral("a"), QStringLiteral("c") }) {
        bloc.add(EditContextParentChanged { row(inside) });
        // The event is only queued by add(), so the state is read once the bloc has finished its
        // check. An ignored parent leaves the state as it was, here without one.
        ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy(); }));
        EXPECT_FALSE(bloc.state().parentContext) << inside.toStdString();
    }
    bloc.add(EditContextParentChanged { row(QStringLiteral("other")) });
    ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy(); }));
    EXPECT_EQ(bloc.state().parentContext->uuid, "other");

    // A new context takes any parent.
    EditContextBloc created(editorServices, std::nullopt, std::nullopt, false, {}, false);
    // c was refused above only because a was being edited. Here no object is being edited, so its
    // chain cannot lead back to one.
    created.add(EditContextParentChanged { row(QStringLiteral("c")) });
    ASSERT_TRUE(waitUntil([&] { return !created.isBusy(); }));
    EXPECT_EQ(created.state().parentContext->uuid, "c");
}

TEST_F(ObjectSaveTest, AParentLoopInStoredDataEndsTheCheck)
{
    const QVFolder edited = titledFolder(QStringLiteral("edited"));
    titledFolder(QStringLiteral("x"));
    titledFolder(QStringLiteral("y"), QStringLiteral("x"));
    // Synced moves left x and y pointing at each other.
    exec(QStringLiteral("UPDATE Folder SET parent_id = (SELECT internal_id FROM Folder WHERE uuid = 'y') "
                        "WHERE uuid = 'x'"));
    // Walking up from y gives x, then y again, and never the edited folder. The check has to end
    // in spite of that and accept y; if it only stopped at a folder without a parent, this test
    // would hang until its wait ran out.
    EditFolderBloc bloc(editorServices, edited, std::nullopt, false, {}, false);
    bloc.add(EditFolderParentChanged { row(QStringLiteral("y")) });
    ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy(); }));
    EXPECT_EQ(bloc.state().parentFolder->uuid, "y");
}

TEST_F(ObjectSaveTest, TwoSavesWriteOneObjectAndASaveDuringTheParentCheckTakesTheParent)
{
    titledContext(QStringLiteral("garden"));
    QList<QVContext> saved;
    EditContextBloc bloc(
        editorServices, std::nullopt, std::nullopt, true,
        [&saved](const QVContext &context) { saved.append(context); }, false);
    bloc.add(EditContextTitleChanged { QStringLiteral(" Calls ") });
    bloc.add(EditContextParentChanged { row(QStringLiteral("garden")) });
    // Both requests come while the picked parent may still be under check. The first has to wait
    // for it, or garden would be missing from the saved context, and the second must not write
    // another row.
    bloc.requestSave();
    bloc.requestSave();
    ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy(); }));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().parentUuid, "garden");
    EXPECT_TRUE(saved.first().isFavorite);
    // The count in the database backs up the single callback: one could be right without the
    // other. The title is searched without the spaces it was typed with.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Context WHERE title = 'Calls'")).toInt(), 1);
    EXPECT_EQ(usageEvents, QList<AnalyticsEventType> { AnalyticsEventType::contextCreation });
    EXPECT_EQ(sounds, QStringList { "assets/sounds/create.wav" });
}

TEST_F(ObjectSaveTest, AnEditedFolderPlaysTheEditSoundAndKeepsItsFlagWhenTheEditorSaysOtherwise)
{
    QVFolder folder = titledFolder(QStringLiteral("workbench"));
    folder.isFavorite = true;
    folder.memo = QStringLiteral("m");
    save(folder);
    QList<QVFolder> saved;
    // The favourite argument is for new folders only.
    EditFolderBloc bloc(
        editorServices, folder, std::nullopt, false, [&saved](const QVFolder &f) { saved.append(f); }, false);
    // The constructor got false for the favourite flag, but the stored folder is a favourite and
    // its own value wins.
    EXPECT_TRUE(bloc.state().isFavorite);
    EXPECT_EQ(bloc.state().memo, "m");
    bloc.add(EditFolderMemoChanged { QString() });
    bloc.requestSave();
    ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy(); }));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_FALSE(
        this->stored<QVFolder>(QStringLiteral("workbench"))->memo.has_value()); // "" is stored as none
    // The creation tests record a usage event; an edit records none, though it still has its
    // sound.
    EXPECT_TRUE(usageEvents.isEmpty());
    EXPECT_EQ(sounds, QStringList { "assets/sounds/edit.wav" });
}

TEST_F(ObjectSaveTest, AReleasedHolderFinishesTheSaveItWasAskedFor)
{
    QList<QVContext> saved;
    // Created with new because release() ends its life: the holder goes by itself once its work is
    // done. `saved` is captured by reference and has to outlive it.
    auto *bloc = new EditContextBloc(
        editorServices, std::nullopt, std::nullopt, false,
        [&saved](const QVContext &context) { saved.append(context); }, false);
    QPointer<EditContextBloc> alive(bloc);
    // The parent must be stored before the event that picks it is added, as the check looks it up.
    titledContext(QStringLiteral("garden"));
    bloc->add(EditContextTitleChanged { QStringLiteral("Later") });
    bloc->add(EditContextParentChanged { row(QStringLiteral("garden")) });
    bloc->requestSave();
    bloc->release(); // the editor is gone while the parent check still runs
    // QPointer becomes null when the holder is deleted, so this waits for the very end. Had
    // release() thrown away the waiting events, `saved` would still be empty at that point.
    ASSERT_TRUE(waitUntil([&] { return !alive; }));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().parentUuid, "garden");
}
