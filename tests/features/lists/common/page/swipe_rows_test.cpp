// Swipe rows: the panes each row kind gets from the list item factory, what a press does, and how
// a pane opens and closes.
#include "core/common/localization/localization.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "features/lists/common/list_items_factory.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/qv_slidable_action.h"
#include "features/lists/common/slidable_list_item.h"
#include "support/test_support.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::waitUntil;

namespace {

// The visible part of a swipe action, held as plain values. The defaulted equality compares glyph,
// icon and colour together, which lets whole lists of buttons be compared with one EXPECT_EQ.
struct Button
{
    QChar glyph;
    // Set only for buttons drawn from the icon set; their glyph is then the null QChar. Glyph
    // buttons hold std::nullopt here.
    std::optional<DesktopIcons::Icon> icon;
    QColor color;
    bool operator==(const Button &) const = default;
};

// Copies the look out of the action widgets in pane order, so a comparison of two results also
// fails when the right buttons stand in the wrong order.
QList<Button> buttonsOf(const QList<QVSlidableAction *> &actions)
{
    QList<Button> result;
    for (const QVSlidableAction *action : actions)
        result.append({ action->fields().glyph, action->fields().icon, action->fields().backgroundColor });
    return result;
}

// Sets an empty callback for each flag and leaves the other callbacks unset, since a button may
// depend on whether its callback exists. Delete and edit are not set here at all, yet the table
// below expects their buttons: those do not hang on a callback.
ObjectRowOptions listCallbacks(bool complete, bool skip, bool favorite)
{
    ObjectRowOptions options;
    if (complete)
        options.onComplete = [] {};
    if (skip)
        options.onSkip = [] {};
    if (favorite)
        options.onFavorite = [] {};
    return options;
}

// Builds one view per table entry and compares its two panes with the expected buttons and widths.
// The lambdas build the row data, the table holds the expectations, and the loop at the end does
// the checking.
TEST(SwipeRowsTest, EachRowKindGetsItsButtonsGlyphsColoursAndExtents)
{
    // The rows are under no holder: the default theme.
    const AppColors &colors = AppThemes::dark().appColors;
    // QColor::fromRgba reads the number as alpha, red, green, blue, so the leading FF makes the
    // colour opaque. The fixed colours stay the same in any theme, while the destructive and
    // accent colours are taken from the theme.
    const Button complete { QChar(0xE841), std::nullopt, QColor::fromRgba(0xFF1D88E5) };
    const Button reopen { QChar(0xE84A), std::nullopt, QColor::fromRgba(0xFF1D88E5) };
    const Button skip { QChar(0xE846), std::nullopt, QColor::fromRgba(0xFF8E8E93) };
    const Button unskip { QChar(0xE847), std::nullopt, QColor::fromRgba(0xFF8E8E93) };
    const Button star { QChar(), DesktopIcons::star, QColor::fromRgba(0xFFFFAB40) };
    // The same star in the destructive colour is what a row that is already a favourite shows.
    const Button redStar { QChar(), DesktopIcons::star, colors.destructiveColor };
    const Button remove { QChar(), DesktopIcons::deleteBin, colors.destructiveColor };
    const Button edit { QChar(0xE83A), std::nullopt, colors.accentColor };

    // The flags are positional: recurring, completed, skipped, favourite. So task(true, false,
    // true, false) is a skipped occurrence of a series.
    auto task = [](bool recurring, bool completed, bool skipped, bool favorite) {
        auto row = std::make_shared<TaskItemInfo>();
        row->uuid = u"t"_s;
        row->isRecurring = recurring;
        row->completed = completed;
        row->isSkipped = skipped;
        row->isFavorite = favorite;
        return row;
    };
    auto project = [](const QString &uuid, bool favorite) {
        auto row = std::make_shared<ProjectItemInfo>();
        row->uuid = uuid;
        row->isFavorite = favorite;
        return row;
    };
    auto context = [](const QString &uuid) {
        auto row = std::make_shared<ContextItemInfo>();
        row->uuid = uuid;
        return row;
    };
    // The view is built by a function, so it comes to life only inside the loop and under the
    // trace of its own case. The extents are shares of the row's width: with a row 600 wide, 0.5
    // is a pane of 300 and 0.4 one of 240. A side without buttons has the extent 0.
    const struct
    {
        const char *name;
        std::function<QWidget *()> build;
        QList<Button> leading;
        QList<Button> trailing;
        double leadingExtent, trailingExtent;
    } cases[] = {
        { "recurring task, complete and skip",
          [&] {
              return ListItemsFactory::task(task(true, false, false, false),
                                            listCallbacks(true, true, false));
          },
          { complete, skip },
          { remove, edit },
          0.25,
          0.4 },
        { "task with every callback",
          [&] {
              return ListItemsFactory::task(task(true, false, false, true), listCallbacks(true, true, true));
          },
          { complete, skip, redStar },
          { remove, edit },
          0.5,
          0.4 },
        { "completed task: reopen, no favourite",
          [&] {
              // All three callbacks are given, yet only the reopen button is expected: the
              // completed state outweighs the skip and favourite callbacks.
              return ListItemsFactory::task(task(false, true, false, false), listCallbacks(true, true, true));
          },
          { reopen },
          { remove, edit },
          0.25,
          0.4 },
        { "skipped occurrence: only un-skip",
          [&] {
              // Complete and favourite are again offered and must not appear, because a skipped
              // occurrence can only be taken back.
              return ListItemsFactory::task(task(true, false, true, false), listCallbacks(true, true, true));
          },
          { unskip },
          { remove, edit },
          0.25,
          0.4 },
        { "favourite project",
          [&] { return ListItemsFactory::project(project(u"p"_s, true), listCallbacks(true, false, true)); },
          { complete, redStar },
          { remove, edit },
          0.5,
          0.4 },
        { "project",
          [&] {
              return ListItemsFactory::project(project(u"p"_s, false), listCallbacks(false, false, true));
          },
          { star },
          { remove, edit },
          0.25,
          0.4 },
        { "inbox: edit only",
          [&] {
              // The uuid alone marks this row as special: the ordinary project above keeps its
              // delete button, and here only edit is left, in a narrower pane.
              return ListItemsFactory::project(project(u"vorn_box"_s, false),
                                               listCallbacks(false, false, false));
          },
          {},
          { edit },
          0.0,
          0.3 },
        { "one-step actions: favourite only",
          [&] {
              // The complete callback is set and still gives no button, so the uuid decides here
              // and not the callbacks. With no trailing button the trailing pane is missing
              // altogether.
              return ListItemsFactory::project(project(u"1_step_actions"_s, false),
                                               listCallbacks(true, false, true));
          },
          { star },
          {},
          0.25,
          0.0 },
        { "context",
          [&] {
              return ListItemsFactory::context(context(u"garden"_s), true, listCallbacks(false, false, true));
          },
          { star },
          { remove, edit },
          0.25,
          0.4 },
        { "built-in context",
          [&] {
              // Built exactly like the context "garden" but for the uuid and the favourite
              // callback; the uuid "red" is what takes the delete button away.
              return ListItemsFactory::context(context(u"red"_s), true, listCallbacks(false, false, false));
          },
          {},
          { edit },
          0.0,
          0.3 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The view has no parent widget, so the unique_ptr owns it and deletes it at the end of
        // the pass.
        std::unique_ptr<QWidget> view(c.build());
        auto *row = qobject_cast<SlidableListItem *>(view.get());
        // The cast gives null for a plain row; the assertion stops the test before the pointer is
        // used.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(buttonsOf(row->leadingActions()), c.leading);
        EXPECT_EQ(buttonsOf(row->trailingActions()), c.trailing);
        EXPECT_DOUBLE_EQ(row->leadingExtentRatio(), c.leadingExtent);
        EXPECT_DOUBLE_EQ(row->trailingExtentRatio(), c.trailingExtent);
        // A pane exists exactly when it has buttons, so code that uses a pane has to expect null.
        EXPECT_EQ(row->leadingPane() != nullptr, !c.leading.isEmpty());
        EXPECT_EQ(row->trailingPane() != nullptr, !c.trailing.isEmpty());
    }

    // A list that switches swipe actions off gets the plain row.
    ObjectRowOptions off;
    off.useSlidableActions = false;
    std::unique_ptr<QWidget> plain(ListItemsFactory::task(task(false, false, false, false), off));
    EXPECT_EQ(qobject_cast<SlidableListItem *>(plain.get()), nullptr);
}

// A window with two recurring task rows that have all their callbacks. Completions and deletions
// are recorded by row index, so a test sees which row was hit and how often.
class SwipeRowWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(600, 300);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 2; ++i) {
            auto info = std::make_shared<TaskItemInfo>();
            info->uuid = QStringLiteral("t%1").arg(i);
            info->title = i == 0 ? u"Send the quarterly report"_s : u"Water the plants"_s;
            info->isRecurring = true;
            ObjectRowOptions options;
            // The index is captured by value; a reference to the loop variable would dangle once
            // the loop ends.
            options.onComplete = [this, i] { completed.append(i); };
            options.onSkip = [] {};
            options.onFavorite = [] {};
            options.onDelete = [this, i] { deleted.append(i); };
            options.onEdit = [](bool, bool) {};
            // The layout makes the row a child of the window, which deletes it; the list only
            // keeps pointers for the tests.
            rows.append(qobject_cast<SlidableListItem *>(ListItemsFactory::task(info, options)));
            layout->addWidget(rows.last());
        }
        // The stretch takes the spare height, so the rows are not pulled apart to fill the 300
        // pixels.
        layout->addStretch(1);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Drops an answer that was armed and not used, so that it cannot answer a dialog of a later
    // test.
    void TearDown() override { MessageDialogTestSeam::clear(); }

    // A press on the row's title, moved by `dx`, `dy` in steps, then released.
    static void drag(SlidableListItem *row, int dx, int dy = 0)
    {
        QWidget *target = row->child();
        const QPoint start(120, 20);
        // Positions are the row's (the moving child's would follow the drag).
        const auto send = [row, target](QEvent::Type type, QPoint onRow, Qt::MouseButtons buttons) {
            // The child moves while it is dragged, so its position is subtracted afresh for each
            // event. With the child at x = 80, the row's point 160 becomes 80 in the child, while
            // the global position stays that of the pointer.
            QMouseEvent event(type, onRow - target->pos(), row->mapToGlobal(onRow), Qt::LeftButton, buttons,
                              {});
            QApplication::sendEvent(target, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        // Multiplying before dividing keeps the integer steps exact at the end: for dx = 200 the
        // moves are 40, 80, 120, 160 and 200.
        for (int step = 1; step <= 5; ++step)
            send(QEvent::MouseMove, start + QPoint(dx * step / 5, dy * step / 5), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, start + QPoint(dx, dy), Qt::NoButton);
    }
    static bool settled(SlidableListItem *row, int offset) { return row->offset() == offset; }

    QWidget window;
    QList<SlidableListItem *> rows;
    QList<int> completed;
    QList<int> deleted;
};

TEST_F(SwipeRowWindowTest, ASidewaysDragOpensAPaneAndAVerticalOneDoesNot)
{
    SlidableListItem *row = rows.first();
    drag(row, 0, 60);
    // Gives a pane that had wrongly begun to open the time to show it; an immediate check could
    // pass too early.
    QTest::qWait(50);
    EXPECT_EQ(row->offset(), 0);

    drag(row, 200);
    // The rows have a favourite callback, so their leading pane takes half the width and not a
    // quarter.
    const int leading = qRound(row->width() * 0.5);
    ASSERT_TRUE(waitUntil([&] { return settled(row, leading); }));
    EXPECT_TRUE(row->leadingPane()->isVisible());
    window.grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("swipe_row_open.png")));

    // A drag back past half the pane closes it; a long one the other way opens the trailing pane.
    drag(row, -200);
    // In a row 600 wide the pane is 300, and dragging back by 200 leaves 100, less than the 150
    // that is half of it.
    ASSERT_TRUE(waitUntil([&] { return settled(row, 0); }));
    drag(row, -300);
    // An open trailing pane has a negative offset: the row has moved to the left.
    ASSERT_TRUE(waitUntil([&] { return settled(row, -qRound(row->width() * 0.4)); }));
    window.grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("swipe_row_trailing.png")));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return settled(row, 0); }));
}

TEST_F(SwipeRowWindowTest, APressRunsItsCallbackAndClosesAndOpeningOneRowClosesTheOther)
{
    rows[0]->openLeading();
    ASSERT_TRUE(waitUntil([&] { return rows[0]->offset() > 0; }));
    rows[1]->openTrailing();
    // Both conditions must hold in the same moment: the first row fully closed and the second one
    // on its way open.
    ASSERT_TRUE(waitUntil([&] { return settled(rows[0], 0) && rows[1]->offset() < 0; }));

    // Delete asks first; the answer runs the list's deletion.
    MessageDialogTestSeam::answerNextWithButton(0);
    QVSlidableAction *remove = rows[1]->trailingActions().first();
    QTest::mouseClick(remove, Qt::LeftButton);
    // The seam stays armed until a dialog has taken the answer, so this waits for the question to
    // be asked and answered.
    EXPECT_TRUE(waitUntil([&] { return !MessageDialogTestSeam::isArmed(); }));
    const auto asked = MessageDialogTestSeam::lastAnswered();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->title, Localization::text(u"delete_task_title"_s));
    EXPECT_EQ(deleted, QList<int>({ 1 }));
    EXPECT_TRUE(waitUntil([&] { return settled(rows[1], 0); }));

    rows[0]->openLeading();
    ASSERT_TRUE(waitUntil([&] { return rows[0]->offset() > 0; }));
    QTest::mouseClick(rows[0]->leadingActions().first(), Qt::LeftButton);
    // Checked without waiting, unlike the deletion above: completing asks nothing and the callback
    // runs during the click itself.
    EXPECT_EQ(completed, QList<int>({ 0 }));
    EXPECT_TRUE(waitUntil([&] { return settled(rows[0], 0); }));

    // A tap elsewhere in the list closes an open pane.
    rows[0]->openTrailing();
    ASSERT_TRUE(waitUntil([&] { return rows[0]->offset() < 0; }));
    QTest::mouseClick(rows[1]->child(), Qt::LeftButton, {}, QPoint(300, 10));
    EXPECT_TRUE(waitUntil([&] { return settled(rows[0], 0); }));
}

TEST(SwipeRowListTest, ScrollingTheListClosesAnOpenPane)
{
    ListPage::Options options;
    // The static cast does no check at run time. It holds because the rows set below are all
    // TaskItemInfo.
    options.itemBuilder = [](const ListItemRef &item, int) -> QWidget * {
        ObjectRowOptions row;
        row.onComplete = [] {};
        row.onSkip = [] {};
        row.onFavorite = [] {};
        row.onDelete = [] {};
        row.onEdit = [](bool, bool) {};
        return ListItemsFactory::task(std::static_pointer_cast<const TaskItemInfo>(item), row);
    };
    ListPage page(std::move(options));
    page.resize(500, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QList<ListItemRef> rows;
    // Forty rows are far more than 300 pixels can show, which leaves room to scroll.
    for (int i = 0; i < 40; ++i) {
        auto info = std::make_shared<TaskItemInfo>();
        info->uuid = QStringLiteral("t%1").arg(i);
        info->title = QStringLiteral("Task %1").arg(i);
        rows.append(info);
    }
    page.setContent(false, {}, rows);
    SliverScrollView *scroll = page.listView()->scrollView();
    // Lays the rows out now, so that the view of row 0 exists when it is asked for.
    scroll->ensureLayout();
    // Scrolling may delete the row's view; the QPointer then turns null by itself, and the last
    // check accepts that as closed.
    QPointer<SlidableListItem> first =
        qobject_cast<SlidableListItem *>(scroll->rowView(page.listView()->sliver(), 0));
    ASSERT_TRUE(first);
    first->openLeading();
    ASSERT_TRUE(waitUntil([&] { return first->offset() > 0; }));
    scroll->setScrollOffset(20);
    EXPECT_TRUE(waitUntil([&] { return !first || first->offset() == 0; }));
}

} // namespace
