/*
 * Checks how the metadata tab divides one list of contexts into ordinary contexts, a priority and
 * a colour, and how it reports the user's choices. Signals are written down as short texts in the
 * order they arrive and compared as one list. The test does not pass the reported changes back at
 * first, so the taps act on the model the tab was last given. Only after that are new models set,
 * to see the existing views follow them.
 */
#include "features/edit/context/context_circle_item.h"
#include "features/edit/context/context_item.h"
#include "features/edit/context/contexts_view.h"
#include "features/edit/context/family_contexts_views.h"
#include "features/edit/task/task_meta_tab_view.h"
#include "features/shared/edit/context_families.h"
#include "features/shared/edit/switch_row.h"
#include "task_editor_views_fixture.h"

using namespace task_editor_views;
using testing_support::waitUntil;

namespace {

// The title is the uuid in capitals, so a check for a uuid can't pass by finding the title
// instead: "home" is shown as "HOME".
SelectionListItem entry(const QString &uuid)
{
    return SelectionListItem { .uuid = uuid, .icon = QChar(0xE803), .title = uuid.toUpper() };
}

QList<SelectionListItem> entries(const QStringList &uuids)
{
    QList<SelectionListItem> items;
    for (const QString &uuid : uuids)
        items.append(entry(uuid));
    return items;
}

// Reads the contexts from the rows in their order. A row without a uuid stands for no context and
// is skipped, so the result can be compared directly with the expected uuids.
QStringList rowUuids(const ContextsView &view)
{
    QStringList uuids;
    for (ContextItem *row : view.rows())
        if (!row->uuid().isEmpty())
            uuids.append(row->uuid());
    return uuids;
}

TEST(TaskMetaTabTest, SplitsTheContextsIntoTheirFamiliesAndReportsEachChoice)
{
    Localization::setLocale(QStringLiteral("en"));
    TestWindow window(QSize(700, 900));
    QStringList events;
    // The list mixes the kinds on purpose: two ordinary contexts with a priority and a colour
    // between them. The picker answers every request with "phone", whatever it is asked for.
    auto *tab = window.add(new TaskMetaTabView(
        { .contextDataList = entries({ "home", "priority3", "red", "work" }), .isFavorite = false },
        [](QWidget *, SelectionType, ObjectSelectionOptions)
            -> QCoro::Task<std::optional<SelectionListItem>> { co_return entry(QStringLiteral("phone")); }));
    QObject::connect(tab, &TaskMetaTabView::contextsChanged, tab, [&](const QList<SelectionListItem> &items) {
        QStringList uuids;
        for (const SelectionListItem &item : items)
            uuids.append(item.uuid);
        events.append(QStringLiteral("contexts ") + uuids.join(QLatin1Char(',')));
    });
    QObject::connect(tab, &TaskMetaTabView::contextRemoved, tab, [&](const SelectionListItem &item) {
        events.append(QStringLiteral("removed ") + item.uuid);
    });
    QObject::connect(tab, &TaskMetaTabView::priorityContextAdded, tab, [&](const SelectionListItem &item) {
        events.append(QStringLiteral("priority ") + item.uuid);
    });
    QObject::connect(tab, &TaskMetaTabView::priorityContextRemoved, tab,
                     [&] { events.append(QStringLiteral("no priority")); });
    QObject::connect(tab, &TaskMetaTabView::colorContextAdded, tab, [&](const SelectionListItem &item) {
        events.append(QStringLiteral("colour ") + item.uuid);
    });
    QObject::connect(tab, &TaskMetaTabView::colorContextRemoved, tab,
                     [&] { events.append(QStringLiteral("no colour")); });
    QObject::connect(tab, &TaskMetaTabView::favoriteChanged, tab,
                     [&](bool on) { events.append(QStringLiteral("favourite %1").arg(on)); });

    // The priority and the colour are gone from the ordinary rows, and the remaining two keep
    // their order.
    EXPECT_EQ(rowUuids(*tab->contextsView()), (QStringList { "home", "work" }));
    EXPECT_EQ(tab->priorityView()->selectedUuid(), QStringLiteral("priority3"));
    // The colour contexts arrive after the editor opened.
    EXPECT_TRUE(tab->colorView()->items().isEmpty());
    QList<SelectionListItem> colours = entries(ContextFamilies::colorUuids());
    // An entry that is not one of the colours to choose from, put in front so that it would move
    // the others if it were shown. Red is later tapped at its index in colorUuids(), which works
    // only if this entry takes up no place before it.
    colours.prepend(entry(QStringLiteral("color")));
    tab->setModel(
        { .contextDataList = entries({ "home", "priority3", "red", "work" }), .colorContextsList = colours });
    ASSERT_EQ(tab->colorView()->items().size(), 10);
    EXPECT_EQ(tab->colorView()->selectedUuid(), QStringLiteral("red"));

    tab->contextsView()->rows().at(0)->trailingArea()->activate();
    tab->contextsView()->addRow()->rowArea()->activate();
    // Adding goes through the picker's coroutine and ends later than the tap, so the test waits
    // for both events before it goes on.
    ASSERT_TRUE(testing_support::settle([&] { return events.size() == 2; }));
    click(tab->priorityView()->items().at(0));
    // The third item is priority3, which the model still holds although priority1 was just tapped.
    // Tapping the selected one takes it away, hence "no priority".
    click(tab->priorityView()->items().at(2));
    click(tab->colorView()->items().at(1));
    // The same with colours: red is still the model's colour after the tap on blue, so this tap
    // reports "no colour".
    click(tab->colorView()->items().at(ContextFamilies::colorUuids().indexOf(QStringLiteral("red"))));
    click(tab->favoriteSwitcher()->tapArea());
    // "home" is still in the contexts after its removal was reported, because the new context is
    // added to the model's list and that list has not changed.
    EXPECT_EQ(events,
              (QStringList { "removed home", "contexts home,work,phone", "priority priority1", "no priority",
                             "colour blue", "no colour", "favourite 1" }));

    // A new state updates only what changed.
    ContextsView *contexts = tab->contextsView();
    tab->setModel(
        { .contextDataList = entries({ "work", "priority1", "blue" }), .colorContextsList = colours });
    // The same view object has to survive the new model, with only its rows changed; the pointer
    // was kept above for this check.
    EXPECT_EQ(tab->contextsView(), contexts);
    EXPECT_EQ(rowUuids(*contexts), QStringList { "work" });
    EXPECT_EQ(tab->priorityView()->selectedUuid(), QStringLiteral("priority1"));
    EXPECT_EQ(tab->colorView()->selectedUuid(), QStringLiteral("blue"));
    // With the priority and the colour gone from the list, both selections have to be cleared and
    // not stay at their last values.
    tab->setModel({ .contextDataList = entries({ "work" }), .colorContextsList = colours });
    EXPECT_TRUE(tab->priorityView()->selectedUuid().isEmpty());
    EXPECT_TRUE(tab->colorView()->selectedUuid().isEmpty());
}

} // namespace
