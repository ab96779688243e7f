/*
 * Checks the list rules of ContextEventsHandler on in-memory lists, then how ContextEditorHelper
 * builds entries from stored contexts, and last the uuid handling of ChecklistItemData. A list is
 * written as one text of uuids, passed through a handler call and turned back into such a text, so
 * a failure shows the whole order at once. Only the helper's test works on saved contexts through
 * a fixture; the others build their data by hand.
 */
#include "core/domain/model/checklist_item_data.h"
#include "core/domain/model/qv_context.h"
#include "features/edit/context/context_editor_helper.h"
#include "features/edit/context/context_events_handler.h"
#include "support/commands_fixture.h"

#include <gtest/gtest.h>

namespace {

// The uuid doubles as the title when none is given, so most cases need one word per entry; an
// empty title passed in is replaced in the same way.
SelectionListItem entry(const QString &uuid, const QString &title = {})
{
    SelectionListItem item;
    item.uuid = uuid;
    item.title = title.isEmpty() ? uuid : title;
    return item;
}

// "a b priority1" -> entries; uuids back as one text.
QList<SelectionListItem> list(const QString &uuids)
{
    QList<SelectionListItem> items;
    // Empty parts are skipped, so an empty text gives an empty list and not one entry with an
    // empty uuid.
    for (const QString &uuid : uuids.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        items.append(entry(uuid));
    return items;
}

// Goes through the helper's own conversion, so the cases below also rely on toContextUuids keeping
// order and number.
QString uuidsOf(const QList<SelectionListItem> &items)
{
    return ContextEditorHelper::toContextUuids(items).join(QLatin1Char(' '));
}

} // namespace

TEST(ContextRulesTest, EachOperationGivesTheListTheFamilyRuleAsks)
{
    const ContextEventsHandler handler;
    // `run` is a closure and not a finished result, so the handler is called in the loop at the
    // end, right where the check prints the name of the case.
    struct Case
    {
        const char *name;
        std::function<QList<SelectionListItem>()> run;
        QString expected;
    };
    // Order is part of each expectation. In onContextsChanged, for example, "red a priority2" with
    // the new plain entries "a b" gives "a b priority2 red": the plain ones are replaced and come
    // first, then the held priority, then the colour, although red stood first before.
    const QList<Case> cases {
        { "a priority replaces the held one and goes last",
          [&] { return handler.onPriorityContextAdded(list("a priority1 red b"), entry("priority3")); },
          "a red b priority3" },
        { "clearing the priority leaves none",
          [&] { return handler.onPriorityContextRemoved(list("a priority3 red")); }, "a red" },
        { "a colour replaces both colours loaded from storage",
          [&] { return handler.onColorContextAdded(list("red a blue"), entry("gold")); }, "a gold" },
        { "clearing the colour", [&] { return handler.onColorContextRemoved(list("red a blue priority2")); },
          "a priority2" },
        { "new plain entries keep the priority and the colour, plain first",
          [&] { return handler.onContextsChanged(list("red a priority2"), list("a b")); },
          "a b priority2 red" },
        { "a priority picked among the plain entries replaces the held one",
          [&] { return handler.onContextsChanged(list("a priority1 red"), list("a priority3")); },
          "a priority3 red" },
        { "a colour picked among the plain entries replaces the held one",
          [&] { return handler.onContextsChanged(list("a gold"), list("a blue")); }, "a blue" },
        { "removing takes out only the entry of that uuid",
          [&] { return handler.onContextRemoved(list("a b c"), entry("b")); }, "a c" },
        { "an entry that is not held leaves the list as it is",
          [&] { return handler.onContextRemoved(list("a c"), entry("x")); }, "a c" },
        { "filtering keeps the order",
          [&] {
              // The first argument names the uuids to leave out, not those to keep: b and
              // priority1 go, a and c stay.
              return handler.filterUsing({ "b", "priority1" }, list("a b c priority1"));
          },
          "a c" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(uuidsOf(c.run()), c.expected) << c.name;
}

// Both entries are titled Garden, so a removal that matched by title could take the wrong one or
// both. Only a match by uuid leaves exactly "a".
TEST(ContextRulesTest, RemovingAPlainContextKeepsAnotherOfTheSameTitle)
{
    const QList<SelectionListItem> current { entry("a", "Garden"), entry("b", "Garden") };
    EXPECT_EQ(uuidsOf(ContextEventsHandler().onContextRemoved(current, current.at(1))), "a");
}

TEST(ContextRulesTest, TheControlsShowTheFirstOfEachFamily)
{
    // Two entries of each family are given on purpose: priority2 stands before priority4 and red
    // before blue, so a rule that took the last one would fail. Without a colour in the list the
    // result is an empty optional, not an empty entry.
    const QList<SelectionListItem> items = list("a red priority2 b blue priority4");
    EXPECT_EQ(uuidsOf(ContextEventsHandler::plainItems(items)), "a b");
    EXPECT_EQ(ContextEventsHandler::selectedPriority(items)->uuid, "priority2");
    EXPECT_EQ(ContextEventsHandler::selectedColor(items)->uuid, "red");
    EXPECT_FALSE(ContextEventsHandler::selectedColor(list("a b")).has_value());
}

class ContextEditorHelperTest : public CommandsTest
{ };

TEST_F(ContextEditorHelperTest, EntriesFollowTheGivenUuidsAndDropMissingOrInactiveContexts)
{
    QVContext garden = context(QStringLiteral("garden"));
    garden.title = QStringLiteral("Garden");
    save(garden);
    QVContext work = context(QStringLiteral("workbench"));
    work.title = QStringLiteral("Workbench");
    save(work);
    QVContext old = context(QStringLiteral("old"));
    old.state = QVObjectState::deleted;
    save(old);

    const ContextEditorHelper helper(services.transactions);
    EXPECT_TRUE(testing_support::await(helper.toContextItemList({})).isEmpty());
    // The uuids are asked for in another order than the contexts were saved in, so the result
    // shows that the request decides the order. "gone" was never saved and "old" is in the deleted
    // state; both drop out and leave no gap, which is why red is at index 1 and garden at index 2.
    const QList<SelectionListItem> items = testing_support::await(
        helper.toContextItemList({ QStringLiteral("workbench"), QStringLiteral("gone"), QStringLiteral("old"),
                                   QStringLiteral("red"), QStringLiteral("garden") }));
    EXPECT_EQ(uuidsOf(items), "workbench red garden");
    EXPECT_EQ(items.at(0).title, "Workbench");
    EXPECT_EQ(items.at(0).icon, QChar(0xE803));
    EXPECT_EQ(items.at(1).icon, QChar(0xE802));
    EXPECT_TRUE(items.at(2).isSelectable);
}

// Two items with the same title must stay distinct, so a missing uuid is filled with a fresh one.
// A renamed copy keeps the uuid and can still be matched with its source, and a uuid passed in is
// taken unchanged.
TEST(ChecklistItemDataTest, ANewItemGetsItsOwnUuidAndACopyKeepsIt)
{
    const ChecklistItemData first(QString(), QStringLiteral("Milk"));
    const ChecklistItemData second(QString(), QStringLiteral("Milk"));
    EXPECT_FALSE(first.uuid.isEmpty());
    EXPECT_NE(first.uuid, second.uuid);
    const ChecklistItemData renamed = first.copyWith(QStringLiteral("Bread"));
    EXPECT_EQ(renamed.uuid, first.uuid);
    EXPECT_EQ(renamed.title, "Bread");
    EXPECT_EQ(ChecklistItemData("t", "x", true, 4, QStringLiteral("u")).uuid, "u");
}
