/*
 * Tests when the blocs of the context lists read again, and which entries a context's row menu
 * enables. The bloc tests send a first request, settle, and then compare readCount() before and
 * after a change is announced through the shared `changes`. Settling before taking the count
 * matters, as a read still under way would otherwise be counted as an answer to the change. The
 * menu test needs no database and uses a plain row.
 */
#include "contexts_fixture.h"
#include "core/presentation/navigation/route_visibility_service.h"
#include "features/lists/contexts/context_row_menu.h"
#include "features/lists/contexts/contexts_bloc.h"
#include "features/lists/contexts/no_context_bloc.h"
#include "support/menu_text.h"

namespace {

class ContextsHolderTest : public ContextsTest
{
protected:
    // Shares the fixture's `changes`, the same object the tests announce changes on, and records
    // calls as text in `calls`.
    std::shared_ptr<RecordingActions> actions = std::make_shared<RecordingActions>(changes);
};

TEST_F(ContextsHolderTest, ContextListsReadOnObjectChangesOnlyAndTheTasksWithoutContextOnAll)
{
    context("errands", { { "favorite", 1 } });
    taskWith("buy_milk", { "errands" });
    ContextsBloc bloc("errands", "1", listDependencies(), actions);
    bloc.add(ContextsRequestDataEvent {});
    NoContextBloc noContext("2", listDependencies(), actions);
    noContext.add(NoContextRequestDataEvent {});
    settle(bloc);
    settle(noContext);
    ASSERT_TRUE(bloc.state().parentContextInfo);
    EXPECT_EQ(bloc.state().parentContextInfo->title, "errands");
    EXPECT_EQ(uuidsOf(bloc.state().items), QStringList { "buy_milk" });

    const struct
    {
        QVObjectType type;
        bool contexts;
    } cases[] = {
        { QVObjectType::context, true },    { QVObjectType::project, true },  { QVObjectType::task, true },
        { QVObjectType::folder, true },     { QVObjectType::sorting, false }, { QVObjectType::event, false },
        { QVObjectType::checklist, false },
    };
    // Counts are taken anew for each type, so the differences stand for one announcement: the
    // context list reads once for four of the types and not at all for sorting, event and
    // checklist, while the list without context reads once for each of the seven.
    for (const auto &c : cases) {
        SCOPED_TRACE(enumName(c.type).toStdString());
        const int reads = bloc.readCount();
        const int noContextReads = noContext.readCount();
        changes->notify(DataChange(c.type));
        settle(bloc);
        settle(noContext);
        EXPECT_EQ(bloc.readCount() - reads, c.contexts ? 1 : 0);
        EXPECT_EQ(noContext.readCount() - noContextReads, 1);
    }

    // The read after an action keeps the header (a skip announces an occurrence, which the list
    // ignores); a full read follows the renamed context.
    exec("UPDATE \"Context\" SET \"title\" = 'chores' WHERE \"uuid\" = 'errands'");
    // The SQL update announced nothing, so the bloc still holds the title "errands"; that is what
    // makes a kept header distinguishable from a reread one.
    const int beforeSkip = bloc.readCount();
    bloc.add(ContextsToggleRepetitionSkippedEvent { "buy_milk", false, at(5) });
    settle(bloc);
    EXPECT_EQ(actions->calls.last(), "skip buy_milk " + at(5).toString(Qt::ISODate));
    EXPECT_EQ(bloc.readCount() - beforeSkip, 1);
    EXPECT_EQ(bloc.state().parentContextInfo->title, "errands");
    // An announced context change leads to a full read, header included, and now the new title
    // appears.
    changes->notify(DataChange(QVObjectType::context));
    settle(bloc);
    EXPECT_EQ(bloc.state().parentContextInfo->title, "chores");
}

TEST_F(ContextsHolderTest, HiddenLevelDefersItsReadsUntilShownAgain)
{
    // No uuid means the root level, which has no header info even after its read.
    ContextsBloc root(std::nullopt, std::nullopt, listDependencies(), actions);
    root.add(ContextsRequestDataEvent {});
    settle(root);
    EXPECT_FALSE(root.state().parentContextInfo);
    // The route must first be shown and then left, so that the level counts as hidden when the
    // changes arrive.
    visibility->routeChanged("/contexts");
    visibility->routeChanged("/daily_plan");
    const int reads = root.readCount();
    for (int i = 0; i < 3; ++i)
        changes->notify(DataChange(QVObjectType::context));
    settle(root);
    EXPECT_EQ(root.readCount(), reads);
    // Three changes announced while hidden lead to one read on return, not three.
    visibility->routeChanged("/contexts");
    settle(root);
    EXPECT_EQ(root.readCount() - reads, 1);
}

TEST(ContextRowMenuTest, EntriesByKindOfContext)
{
    const ContextRowMenu::Action act = [] {};
    // Each action is set, so whether an entry is enabled depends on the row alone.
    const ContextRowMenu::Actions all { act, act, act, act };
    const auto menuOf = [&](const QString &uuid, bool favorite = false) {
        ContextItemInfo row;
        row.uuid = uuid;
        row.isFavorite = favorite;
        return menuText(ContextRowMenu::entries(row, all));
    };
    const struct
    {
        const char *uuid;
        bool edit, favorite, copy, remove;
    } cases[] = {
        { "no_context", false, false, false, false }, { "priority", false, true, false, false },
        { "color", false, true, false, false },       { "priority1", true, true, false, true },
        { "aqua", true, true, false, true },          { "morning", true, true, false, true },
        { "errands", true, true, true, true },
    };
    // "priority" and "color" allow just the favourite entry, while their children such as
    // "priority1" and "aqua" can also be edited and deleted. Copying is left to "errands", and
    // "no_context" enables nothing. Disabled entries stay in the menu, so its length is the same
    // in each case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uuid);
        const auto entry = [](bool enabled, const char *key) { return enabled ? on(key) : off(key); };
        EXPECT_EQ(
            menuOf(c.uuid),
            (QStringList { entry(c.edit, "context_menu_edit_context"), "-",
                           entry(c.favorite, "add_to_fav_title"), "-", entry(c.copy, "action_copy_context"),
                           "-", entry(c.remove, "delete_context_title") }));
    }
    // Index 2 because the edit entry and a separator come first; a favourite row gets the removing
    // label in the same place.
    EXPECT_EQ(menuOf("errands", true).at(2), on("remove_from_fav_title"));
}

} // namespace
