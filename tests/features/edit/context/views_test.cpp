/*
 * Tries the context and checklist widgets on their own, with lambdas in the place of whoever owns
 * them. Each test puts widgets into a test window, works them by mouse, keys or direct activation
 * and compares what the callbacks collected. Data comes back in through setItems, setSelected or
 * setState, and the tests call these themselves, as the owner would after a report.
 */
#include "core/common/localization/localization.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/lists/reorderable_list.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/edit/checklist/checklist_tab_view_content.h"
#include "features/edit/checklist/checklist_title_row.h"
#include "features/edit/checklist/mutable_checklists_container.h"
#include "features/edit/checklist/subtask_text_editor.h"
#include "features/edit/context/context_circle_item.h"
#include "features/edit/context/context_editor_helper.h"
#include "features/edit/context/context_item.h"
#include "features/edit/context/contexts_view.h"
#include "features/edit/context/family_contexts_views.h"
#include "features/shared/edit/rounded_text_field.h"
#include "support/test_support.h"
#include "support/themed_test_window.h"
#include "support/widget_test_window.h"

#include <QtCore/QDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

// Entries have the uuid in capitals as title, so a row that showed the wrong one of the two would
// be noticed in the screenshots.
SelectionListItem viewEntry(const QString &uuid)
{
    return SelectionListItem { .uuid = uuid, .icon = QChar(0xE803), .title = uuid.toUpper() };
}

QList<SelectionListItem> entries(const QStringList &uuids)
{
    QList<SelectionListItem> items;
    for (const QString &uuid : uuids)
        items.append(viewEntry(uuid));
    return items;
}

// The add row has an empty uuid and is written as "+", so its place after the entries is checked
// together with their order.
QStringList rowUuids(const ContextsView &view)
{
    QStringList uuids;
    for (ContextItem *row : view.rows())
        uuids.append(row->uuid().isEmpty() ? QStringLiteral("+") : row->uuid());
    return uuids;
}

void shoot(QWidget *widget, const QString &name)
{
    // Lets pending layout and paint events run first, so the picture shows the widget in its
    // latest state.
    QCoreApplication::processEvents();
    QDir().mkpath(testing_support::screenshotFolder());
    EXPECT_TRUE(widget->grab().save(QDir(testing_support::screenshotFolder()).filePath(name)));
}

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
}

} // namespace

TEST(ContextViewsTest, ThePlainControlKeepsOneRowPerEntryPlusTheAddRow)
{
    ThemedTestWindow window(QSize(500, 700));
    QList<QList<SelectionListItem>> changes;
    QStringList removed;
    QList<ObjectSelectionOptions> asked;
    // The callbacks are, in order, for a removed entry, for a changed list and for picking a new
    // entry. The picker answers at once with "d".
    auto *view = window.add(new ContextsView(
        entries({ "a", "b", "c" }), [&](const SelectionListItem &item) { removed.append(item.uuid); },
        [&](const QList<SelectionListItem> &items) { changes.append(items); },
        [&](QWidget *, SelectionType,
            ObjectSelectionOptions options) -> QCoro::Task<std::optional<SelectionListItem>> {
            asked.append(options);
            co_return viewEntry(QStringLiteral("d"));
        }));
    EXPECT_EQ(rowUuids(*view), (QStringList { "a", "b", "c", "+" }));
    EXPECT_EQ(view->addRow()->title(), translate(QStringLiteral("add_context_title")));

    view->rows().at(1)->trailingArea()->activate();
    // The report may come after activate() has returned, so the result is waited for and not read
    // directly.
    ASSERT_TRUE(waitUntil([&] { return !removed.isEmpty(); }));
    EXPECT_EQ(removed, QStringList { "b" });

    view->addRow()->rowArea()->activate();
    ASSERT_TRUE(waitUntil([&] { return !changes.isEmpty(); }));
    // "b" is still among the selected ones although its removal was reported: the view keeps its
    // rows until setItems gives it a new list.
    EXPECT_EQ(asked.first().selectedObjectUuids, (QStringList { "a", "b", "c" }));
    // The change is reported as the whole list with the picked entry at the end, not as "d" alone.
    EXPECT_EQ(ContextEditorHelper::toContextUuids(changes.first()), (QStringList { "a", "b", "c", "d" }));

    // One step with a removal, an insertion and a move, since c now stands before a; the rows must
    // follow the new order and not the old one.
    view->setItems(entries({ "c", "e", "a" })); // b gone, e new
    EXPECT_EQ(rowUuids(*view), (QStringList { "c", "e", "a", "+" }));
    shoot(view, QStringLiteral("contexts_view.png"));
    // With no entries the add row stays as the only one, but with another title and icon.
    view->setItems({});
    EXPECT_EQ(rowUuids(*view), QStringList { "+" });
    EXPECT_EQ(view->addRow()->title(), translate(QStringLiteral("no_context_title")));
    EXPECT_EQ(view->addRow()->leadingIcon(), QChar(0xE804));
}

TEST(ContextViewsTest, PriorityAndColourTapsChooseAndClear)
{
    ThemedTestWindow window(QSize(500, 400));
    QStringList events;
    auto *priorities = window.add(new PriorityContextsView(
        std::nullopt, [&](const SelectionListItem &item) { events.append(item.uuid); },
        [&] { events.append(QStringLiteral("-priority")); }));
    QList<SelectionListItem> colours;
    for (const char *uuid : { "red", "blue", "gold" })
        colours.append(SelectionListItem { .uuid = QLatin1String(uuid), .title = QLatin1String(uuid) });
    // The selected colour is given by uuid alone, without the title its list entry has, so the
    // palette must match on the uuid to mark blue.
    auto *palette = window.add(new ColorContextsView(
        colours, SelectionListItem { .uuid = QStringLiteral("blue") },
        [&](const SelectionListItem &item) { events.append(item.uuid); },
        [&] { events.append(QStringLiteral("-colour")); }));
    ASSERT_EQ(priorities->items().size(), 4);
    EXPECT_EQ(priorities->items().at(2)->uuid(), "priority3");
    EXPECT_TRUE(palette->items().at(1)->isSelected());

    click(priorities->items().at(2));
    // The test acts as the owner and hands the choice back. The next click then meets a selected
    // item and reports a clearing instead of priority3 again.
    priorities->setSelected(SelectionListItem { .uuid = QStringLiteral("priority3") });
    EXPECT_TRUE(priorities->items().at(2)->isSelected());
    click(priorities->items().at(2));
    // Blue is the selected colour, so tapping it asks to clear. Tapping red, which is not
    // selected, then reports red alone: changing from one colour to another needs no clearing call
    // first.
    click(palette->items().at(1)); // the selected colour
    click(palette->items().at(0));
    EXPECT_EQ(events, (QStringList { "priority3", "-priority", "-colour", "red" }));
    shoot(priorities, QStringLiteral("priority_contexts_view.png"));
    shoot(palette, QStringLiteral("color_contexts_view.png"));
}

TEST(ChecklistViewsTest, TheItemFieldAddsWithShiftOrCtrlEnterAndStopsAtAHundredCharacters)
{
    TestWindow window(QSize(500, 300));
    QStringList typed;
    int adds = 0;
    auto *editor = window.add(new SubtaskTextEditor(
        QStringLiteral("hint"), std::nullopt, [&](const QString &text) { typed.append(text); },
        [&] { ++adds; }));
    RoundedTextField *field = editor->field();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier); // empty: nothing
    EXPECT_EQ(adds, 0);
    QTest::keyClicks(field, QStringLiteral("ab"));
    // Return without a modifier belongs to the text and inserts a line break; only with Shift or
    // Ctrl does it add the item.
    QTest::keyClick(field, Qt::Key_Return); // a new line
    QTest::keyClicks(field, QStringLiteral("c"));
    EXPECT_EQ(field->text(), "ab\nc");
    EXPECT_EQ(typed.last(), "ab\nc");
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(adds, 1);
    // The editor empties the field itself after an add, so the owner has to take the text from the
    // typed reports and not from the field.
    EXPECT_TRUE(field->text().isEmpty());
    QTest::keyClicks(field, QStringLiteral("d"));
    // Key_Enter is the key of the number pad, so this covers the second key together with the
    // second modifier.
    QTest::keyClick(field, Qt::Key_Enter, Qt::ControlModifier);
    EXPECT_EQ(adds, 2);
    editor->addButton()->activate(); // the glyph adds whatever the field holds
    ASSERT_TRUE(waitUntil([&] { return adds == 3; }));

    // Of 105 typed characters the last five are refused, which leaves 100 in the field and 0 on
    // the counter.
    QTest::keyClicks(field, QString(105, QLatin1Char('x')));
    EXPECT_EQ(field->text().size(), 100);
    EXPECT_EQ(editor->counterText(),
              translate(QStringLiteral("characters_left_title"), { { QStringLiteral("length"), 0 } }));
    // The counter and the cap count what a person sees: an emoji is one character.
    field->clear();
    // This emoji takes two UTF-16 units in a QString, so 99 of them have a size() of 198. A cap on
    // size() would have stopped at 50 emoji; counted as seen, one is left.
    field->insertPlainText(QStringLiteral("\U0001F600").repeated(99));
    EXPECT_EQ(editor->counterText(),
              translate(QStringLiteral("characters_left_title"), { { QStringLiteral("length"), 1 } }));
    // Two are inserted where one still fits. The text is cut between characters and keeps exactly
    // 100 whole emoji, with no half of a pair at the end.
    field->insertPlainText(QStringLiteral("\U0001F600\U0001F600"));
    EXPECT_EQ(field->text(), QStringLiteral("\U0001F600").repeated(100));
}

TEST(ChecklistViewsTest, DraggingTheThirdItemToTheTopReportsAllThreeUuids)
{
    TestWindow window(QSize(500, 400));
    QStringList reported;
    QList<ChecklistListItem> items;
    for (const char *uuid : { "a", "b", "c" })
        items.append(ChecklistListItem::of(
            ChecklistItemData(QString(), QLatin1String(uuid), false, std::nullopt, QLatin1String(uuid)), {},
            {}, {}));
    auto *container = window.add(new MutableChecklistsContainer(
        items, [&](const QStringList &uuids) { reported = uuids; }, false));
    // The rows can appear after the container has been added, so the search below waits until
    // there are three.
    ASSERT_TRUE(waitUntil([&] { return container->findChildren<ChecklistItemRow *>().size() == 3; }));
    ChecklistItemRow *third = nullptr;
    // The row is found by the text of its label, because the order in which findChildren lists the
    // rows need not be their order on the screen.
    for (ChecklistItemRow *row : container->findChildren<ChecklistItemRow *>())
        if (row->titleArea()->findChild<QLabel *>()->text() == QLatin1String("c"))
            third = row;
    ASSERT_TRUE(third);
    // The path is kept in global coordinates: the row may move during the drag, and a point fixed
    // to the row would move with it.
    const QPoint start = third->mapToGlobal(QPoint(4, 4));
    QTest::mousePress(third, Qt::LeftButton, {}, QPoint(4, 4));
    // The button is held without moving until the list says that a drag has begun; moves sent
    // earlier would not be part of it. The longer limit leaves time for that.
    ASSERT_TRUE(waitUntil([&] { return container->listView()->reorderableList()->isDragging(); }, 10000));
    // Aims 20 pixels further up than the row's distance from the top. For a row at y 100 that is
    // 120 pixels in 24 moves of 5; pressed 4 pixels into the row, the pointer ends at -16, above
    // the first item.
    const int distance = third->mapTo(container, QPoint(0, 0)).y() + 20;
    QPoint pointer = start;
    for (int step = 1; step <= distance / 5; ++step) {
        pointer = start - QPoint(0, step * 5);
        // Mapped afresh in each step, so that the event hits the intended global point wherever
        // the row is by then.
        QTest::mouseMove(third, third->mapFromGlobal(pointer));
    }
    QTest::mouseRelease(third, Qt::LeftButton, {}, third->mapFromGlobal(pointer));
    ASSERT_TRUE(waitUntil([&] { return !reported.isEmpty(); }, 5000));
    // The report holds the complete new order and not just the item that moved.
    EXPECT_EQ(reported, (QStringList { "c", "a", "b" }));
}

TEST(ChecklistViewsTest, TheContentShowsTheCaptionOnlyWithItemsAndTrimsTitles)
{
    // The interface returns references, so the values are kept as members; the test changes them
    // and calls setState again to play a new state.
    struct State : IChecklistsState
    {
        QList<ChecklistItemData> items;
        std::optional<ChecklistItemData> pending;
        QStringList order;
        const QList<ChecklistItemData> &checklists() const override { return items; }
        const std::optional<ChecklistItemData> &editChecklist() const override { return pending; }
        const QStringList &checklistSortOrder() const override { return order; }
    };
    TestWindow window(QSize(500, 500));
    QStringList actions;
    ChecklistTabViewContent::Actions handlers;
    // Only this handler is filled in, as the test triggers nothing but the check box. Its flag is
    // written as "+" or "-" behind the uuid.
    handlers.toggle = [&](const ChecklistItemData &item, bool completed) {
        actions.append(item.uuid + (completed ? QStringLiteral("+") : QStringLiteral("-")));
    };
    auto *content = window.add(new ChecklistTabViewContent(handlers, false));
    State state;
    content->setState(state);
    // The first state holds no items, which must hide the caption; the second one has to bring it
    // back.
    EXPECT_FALSE(content->titleRow()->isVisible());
    state.items = { ChecklistItemData(QString(), QStringLiteral("  Milk  "), true, std::nullopt,
                                      QStringLiteral("m")) };
    // The pending item is the one being typed: it fills the text field and does not count as a
    // row, so the container below has one item and not two.
    state.pending = ChecklistItemData(QString(), QStringLiteral("Bread"));
    content->setState(state);
    EXPECT_TRUE(content->titleRow()->isVisible());
    EXPECT_EQ(content->field()->text(), "Bread");
    ASSERT_EQ(content->container()->items().size(), 1);
    // Trimming happens on the way to the list; the state still holds the title with its spaces.
    EXPECT_EQ(content->container()->items().first().title, "Milk");
    ASSERT_TRUE(waitUntil([&] { return !content->findChildren<ChecklistItemRow *>().isEmpty(); }));
    // The cast gives access to activate(), which belongs to TapArea; it relies on checkBox()
    // returning such an object.
    static_cast<TapArea *>(content->findChildren<ChecklistItemRow *>().first()->checkBox())->activate();
    ASSERT_TRUE(waitUntil([&] { return !actions.isEmpty(); }));
    // The handler receives the state wanted next and not the present one: the item is completed,
    // so the flag is false and the text ends in "-".
    EXPECT_EQ(actions, QStringList { "m-" }); // a ticked item is unticked
}
