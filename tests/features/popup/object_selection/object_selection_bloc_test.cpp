/*
 * Tests the selection bloc without a popup, over the objects stored by the picker fixture. A test
 * opens a bloc with its options, lets it load, sends toggle or search events and then compares the
 * bloc's state, the stored object and the number of broadcasts. When the options name an object by
 * type and uuid, a toggle is written straight into that object. Events are handled asynchronously,
 * so settle() has to stand between the last event and the checks that depend on it.
 */
#include "features/popup/object_selection/desktop_object_selection_bloc.h"
#include "picker_fixture.h"

using testing_support::await;
using testing_support::waitUntil;

namespace {

class ObjectSelectionBlocTest : public PickerTest
{
protected:
    // Returns after the first load has finished. A second call in the same test destroys the
    // earlier bloc, and with it any reference returned before.
    DesktopObjectSelectionBloc &open(SelectionType type, ObjectSelectionOptions options)
    {
        bloc = std::make_unique<DesktopObjectSelectionBloc>(services, type, std::move(options));
        bloc->add(DosRequestDataEvent {});
        settle();
        return *bloc;
    }
    // A timeout is recorded as a failure but does not stop the test, so the checks after it may
    // fail as well.
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] { return !bloc->isBusy(); }));
    }
    // Passes nothing but the uuid and does not wait. This lets a test queue several toggles before
    // it settles.
    void toggle(const QString &uuid)
    {
        SelectionListItem item;
        item.uuid = uuid;
        bloc->add(DosToggleSelectionEvent { item });
    }
    // Options for editing a stored object in place: toggles change that object's contexts or
    // parent instead of just marking a choice.
    static ObjectSelectionOptions directEdit(QVObjectType type, const QString &uuid)
    {
        ObjectSelectionOptions options;
        options.objectType = type;
        options.objectUuid = uuid;
        return options;
    }
    // Keys of the selected nodes that were found in the tree. The list can be shorter than
    // selectedObjectUuids, as when the selected project is archived and has no node.
    QStringList nodeKeys() const
    {
        QStringList keys;
        for (const SelectionNodePtr &node : bloc->state().selectedNodes)
            keys.append(node->key());
        return keys;
    }

    std::unique_ptr<DesktopObjectSelectionBloc> bloc;
};

TEST_F(ObjectSelectionBlocTest, APriorityReplacesTheOtherAndATapAgainRemovesIt)
{
    QVTask carried = ObjectsTest::task(QStringLiteral("t"));
    carried.contextUuids = { QStringLiteral("home"), QStringLiteral("priority2") };
    storedTask(carried);
    // Marks the task as synced with no fields pending, so that the sync fields checked below can
    // come from the toggle alone.
    exec(QStringLiteral("UPDATE \"Task\" SET \"is_synced\" = 1, \"sync_fields\" = NULL"));
    open(SelectionType::context, directEdit(QVObjectType::task, QStringLiteral("t")));
    EXPECT_TRUE(bloc->useMultiSelection());
    EXPECT_EQ(bloc->state().selectedObjectUuids,
              (QStringList { QStringLiteral("home"), QStringLiteral("priority2") }));
    EXPECT_EQ(bloc->state().disabledObjectUuids,
              (QStringList { QStringLiteral("priority"), QStringLiteral("color") }));
    EXPECT_EQ(nodeKeys(), (QStringList { QStringLiteral("home"), QStringLiteral("priority2") }));

    const qsizetype before = broadcasts.size();
    // Choosing priority4 drops priority2 and leaves home alone, since just the priorities exclude
    // one another here. Removing and adding are one write, hence one broadcast.
    toggle(QStringLiteral("priority4"));
    settle();
    const QVTask changed = *stored<QVTask>(QStringLiteral("t"));
    EXPECT_EQ(changed.contextUuids, (QStringList { QStringLiteral("home"), QStringLiteral("priority4") }));
    // Just the contexts are marked for sync, next to the uuid and the change date; an untouched
    // field must not appear.
    EXPECT_EQ(
        changed.syncFields,
        (SyncFields { QStringLiteral("uuid"), QStringLiteral("changed_date"), QStringLiteral("contexts") }));
    EXPECT_FALSE(changed.isSynced);
    EXPECT_EQ(changed.changedDate, now());
    EXPECT_EQ(bloc->state().selectedObjectUuids,
              (QStringList { QStringLiteral("home"), QStringLiteral("priority4") }));
    EXPECT_EQ(broadcasts.size(), before + 1);

    toggle(QStringLiteral("priority4"));
    settle();
    EXPECT_EQ(stored<QVTask>(QStringLiteral("t"))->contextUuids, QStringList { QStringLiteral("home") });
    EXPECT_EQ(bloc->state().selectedObjectUuids, QStringList { QStringLiteral("home") });
    EXPECT_EQ(broadcasts.size(), before + 2);
}

TEST_F(ObjectSelectionBlocTest, QuickTogglesAllLand)
{
    project(QStringLiteral("p"));
    open(SelectionType::context, directEdit(QVObjectType::project, QStringLiteral("p")));
    // Five toggles are queued without waiting, so each has to build on the result of the one
    // before. If they all started from the contexts first loaded, the later writes would undo the
    // earlier ones. red is missing from the result because blue replaces it, as one priority
    // replaces another.
    for (const char *uuid : { "home", "office", "red", "blue", "morning" })
        toggle(QString::fromLatin1(uuid));
    settle();
    EXPECT_EQ(stored<QVProject>(QStringLiteral("p"))->contextUuids,
              (QStringList { QStringLiteral("home"), QStringLiteral("office"), QStringLiteral("blue"),
                             QStringLiteral("morning") }));
}

TEST_F(ObjectSelectionBlocTest, AFolderParentPickerHidesTheFolderAndSelectsAndOpensItsParent)
{
    folder(QStringLiteral("a"));
    folder(QStringLiteral("p"), QStringLiteral("a"));
    folder(QStringLiteral("f"), QStringLiteral("p"));
    folder(QStringLiteral("g"), QStringLiteral("f"));
    ObjectSelectionOptions options;
    // Hides f, and with it g below, so that a folder cannot be offered as its own parent.
    options.filterUuid = QStringLiteral("f");
    options.selectedObjectUuids = { QStringLiteral("p") };
    open(SelectionType::folder, options);
    EXPECT_FALSE(bloc->useMultiSelection());
    EXPECT_EQ(nodeKeys(), QStringList { QStringLiteral("p") });
    // The path runs from the root down through a, so the tree knows which branch to open to show
    // p.
    EXPECT_EQ(bloc->state().selectedNodes.first()->path(), QStringLiteral("/.a.p"));
    EXPECT_FALSE(allUuids(bloc->state().tree).contains(QStringLiteral("f")));
    // The current parent is not listed as disabled in the state, although the popup shows its row
    // as one that cannot be picked.
    EXPECT_TRUE(bloc->state().disabledObjectUuids.isEmpty());
}

TEST_F(ObjectSelectionBlocTest, ParentEditsWriteOnceAndRefuseTheObjectsOwnSubtree)
{
    folder(QStringLiteral("p"));
    folder(QStringLiteral("f"));
    folder(QStringLiteral("g"), QStringLiteral("f"));
    folder(QStringLiteral("h"), QStringLiteral("g"));
    open(SelectionType::folder, directEdit(QVObjectType::folder, QStringLiteral("f")));
    // No filter was passed: the bloc takes it from the folder being edited.
    EXPECT_EQ(bloc->filterUuid(), QStringLiteral("f"));
    EXPECT_FALSE(allUuids(bloc->state().tree).contains(QStringLiteral("g")));

    const qsizetype before = broadcasts.size();
    // A chip's write of a descendant (or of the folder itself) as parent is refused.
    for (const char *own : { "g", "h", "f" })
        toggle(QString::fromLatin1(own));
    settle();
    // No parent may be stored as null or as an empty string; value_or lets both pass.
    EXPECT_EQ(stored<QVFolder>(QStringLiteral("f"))->parentUuid.value_or(QString()), QString());
    EXPECT_EQ(broadcasts.size(), before);

    // The second toggle finds p already in place. For a parent it does not undo the choice, as it
    // would for a context.
    toggle(QStringLiteral("p"));
    toggle(QStringLiteral("p")); // the same parent again writes nothing
    settle();
    const QVFolder moved = *stored<QVFolder>(QStringLiteral("f"));
    EXPECT_EQ(moved.parentUuid, QStringLiteral("p"));
    EXPECT_TRUE(moved.syncFields.contains(QStringLiteral("parent")));
    EXPECT_EQ(broadcasts.size(), before + 1);

    // An empty uuid means no folder and clears the parent.
    toggle(QString()); // the no-folder row
    settle();
    EXPECT_EQ(stored<QVFolder>(QStringLiteral("f"))->parentUuid.value_or(QString()), QString());
}

TEST_F(ObjectSelectionBlocTest, MovingATaskToAnotherProjectMovesItOnce)
{
    project(QStringLiteral("p"));
    // An archived project is left out of the tree, which gives the task a current project without
    // a node.
    withStatus(project(QStringLiteral("archived")), QVObjectStatus::archived);
    task(QStringLiteral("t"), QStringLiteral("archived"));
    ObjectSelectionOptions options = directEdit(QVObjectType::task, QStringLiteral("t"));
    options.selectedObjectUuids = { QStringLiteral("archived") };
    open(SelectionType::project, options);
    // The current project is not in the tree: it is skipped, the tree still shows.
    EXPECT_EQ(bloc->state().selectedObjectUuids, QStringList { QStringLiteral("archived") });
    EXPECT_TRUE(bloc->state().selectedNodes.isEmpty());
    ASSERT_TRUE(bloc->state().tree);

    const qsizetype before = broadcasts.size();
    int handled = 0;
    // The signal comes for every toggle handled, even one that writes nothing. The two toggles
    // below therefore count two signals but a single broadcast.
    QObject::connect(bloc.get(), &DesktopObjectSelectionBloc::toggleHandled, bloc.get(),
                     [&handled] { ++handled; });
    toggle(QStringLiteral("p"));
    toggle(QStringLiteral("p"));
    settle();
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(stored<QVTask>(QStringLiteral("t"))->parentUuid, QStringLiteral("p"));
    EXPECT_EQ(broadcasts.size(), before + 1);
}

TEST_F(ObjectSelectionBlocTest, TheContextParentPickerIsSingleChoiceAndNoContextClearsTheParent)
{
    context(QStringLiteral("outer"));
    context(QStringLiteral("inner"), QStringLiteral("outer"));
    open(SelectionType::context, directEdit(QVObjectType::context, QStringLiteral("inner")));
    // The same selection type allows several choices for a task, but a context has one parent, so
    // the object being edited decides.
    EXPECT_FALSE(bloc->useMultiSelection());
    EXPECT_EQ(bloc->state().selectedObjectUuids, QStringList { QStringLiteral("outer") });
    // The no-context entry is the second child of the root.
    EXPECT_EQ(childUuids(bloc->state().tree).value(1), QStringLiteral("no_context"));
    // This uuid stands for no parent. It must clear the field and not be stored as if it were a
    // context.
    toggle(QStringLiteral("no_context"));
    settle();
    EXPECT_EQ(stored<QVContext>(QStringLiteral("inner"))->parentUuid.value_or(QString()), QString());
}

TEST_F(ObjectSelectionBlocTest, SearchReplacesTheTreeAndRequestDataBringsItBack)
{
    ObjectSelectionOptions options;
    options.selectedObjectUuids = { QStringLiteral("home") };
    open(SelectionType::context, options);
    // While a search is on, the state holds found items and no tree; a data request turns that
    // round.
    bloc->add(DosSearchTextChangedEvent { QStringLiteral("hom") });
    settle();
    EXPECT_FALSE(bloc->state().tree);
    EXPECT_EQ(itemUuids(bloc->state().foundItems.value()), QStringList { QStringLiteral("home") });
    bloc->add(DosSearchTextChangedEvent { QStringLiteral("nothing like it") });
    settle();
    // A search without hits is an empty list, which differs from the unset value that means no
    // search is on.
    EXPECT_TRUE(bloc->state().foundItems.value().isEmpty());
    bloc->add(DosRequestDataEvent {});
    settle();
    EXPECT_TRUE(bloc->state().tree);
    EXPECT_FALSE(bloc->state().foundItems);
    // The choice has outlived both searches and is found again in the tree that was brought back.
    EXPECT_EQ(nodeKeys(), QStringList { QStringLiteral("home") });
}

} // namespace
