#include "core/presentation/widgets/lists/list_row_model.h"
#include "core/presentation/widgets/lists/reorderable_list.h"
#include "list_view_harness.h"
#include "support/test_support.h"

#include <QtTest/QAbstractItemModelTester>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace list_fixtures;

namespace {

QList<ListItemRef> manyTasks(int count, const QString &prefix = QStringLiteral("t"))
{
    QList<ListItemRef> rows;
    for (int i = 0; i < count; ++i)
        rows.append(task(prefix + QString::number(i)));
    return rows;
}

} // namespace

TEST(QVListViewTest, BuildsOnlyTheRowsNearTheViewportAndReusesThem)
{
    ListViewHarness list;
    auto checker = testing_support::checkModel(list.view->sliver()->rowModel());
    QList<ListSection> sections;
    for (int k = 0; k < 20; ++k)
        sections.append(section(QStringLiteral("s%1").arg(k), k * 50));
    TestRow::created = 0;
    list.view->setList(sections, manyTasks(1000));

    // 400 pixels of viewport and a margin of 250 below: about 22 rows of 30 pixels.
    const QStringList first = list.builtTexts();
    EXPECT_EQ(first.first(), QStringLiteral("[s0]"));
    EXPECT_LE(first.size(), 30);
    EXPECT_LE(TestRow::created, 30);

    // Scroll through the whole list: rows are built as they come and their widgets reused.
    for (int offset = 0; offset <= list.scroll()->maximumScrollOffset(); offset += 97)
        list.scroll()->setScrollOffset(offset);
    list.scroll()->setScrollOffset(list.scroll()->maximumScrollOffset());
    EXPECT_EQ(list.builtTexts().last(), QStringLiteral("t999"));
    EXPECT_LE(list.builtTexts().size(), 40);
    EXPECT_LE(TestRow::created, 60);
    // Every row was measured on the way: the content is exactly as high as the rows.
    EXPECT_EQ(list.scroll()->contentHeight(), 1000 * rowHeight + 20 * sectionHeight + 8);
}

TEST(QVListViewTest, AnimatesExactlyTheRowsThatAppearedOrDisappeared)
{
    ListViewHarness list;
    auto checker = testing_support::checkModel(list.view->sliver()->rowModel());
    list.withHeader();
    const QList<ListItemRef> rows = manyTasks(40);
    list.view->setList({}, rows);
    list.scroll()->ensureLayout();
    EXPECT_EQ(list.scroll()->transitionCount(), 0); // first content: no row animations

    // t2 goes, x comes after t4; t30 (far below the viewport) goes as well without animation.
    QList<ListItemRef> next = rows;
    next.removeAt(30);
    next.insert(5, task(QStringLiteral("x")));
    next.removeAt(2);
    list.view->setList({}, next);
    EXPECT_EQ(list.scroll()->transitionCount(), 2);
    EXPECT_TRUE(testing_support::waitUntil([&] { return list.scroll()->transitionCount() == 0; }, 10000));
    EXPECT_EQ(list.builtTexts().mid(0, 7), (QStringList { "header", "t0", "t1", "t3", "t4", "x", "t5" }));
    EXPECT_EQ(list.scroll()->rowGeometry(list.view->sliver(), 5).top(), headerHeight + 4 * rowHeight);
}

TEST(QVListViewTest, ChangesAboveTheViewportKeepTheVisibleRowsInPlace)
{
    ListViewHarness list;
    const QList<ListItemRef> rows = manyTasks(100);
    list.view->setList({}, rows);
    list.scroll()->setScrollOffset(50 * rowHeight); // t50 at the top
    QWidget *t50 = list.rowWidget(QStringLiteral("t50"));
    ASSERT_NE(t50, nullptr);
    const int before = t50->mapTo(list.view, QPoint()).y();

    QList<ListItemRef> next = rows;
    next.removeAt(3);
    next.insert(0, task(QStringLiteral("new")));
    next.insert(0, task(QStringLiteral("newer")));
    list.view->setList({}, next);
    list.scroll()->ensureLayout();
    EXPECT_EQ(list.scroll()->transitionCount(), 0);
    t50 = list.rowWidget(QStringLiteral("t50"));
    ASSERT_NE(t50, nullptr);
    EXPECT_EQ(t50->mapTo(list.view, QPoint()).y(), before);
}

TEST(QVListViewTest, SwitchesBetweenTheEmptyViewAndTheRows)
{
    ListViewHarness list;
    list.withHeader();
    list.view->setList({}, {});
    EXPECT_TRUE(list.view->isShowingEmptyView());
    // The header is shown above the empty view.
    const auto labels = list.view->findChildren<QLabel *>();
    const bool headerShown = std::any_of(labels.begin(), labels.end(), [](QLabel *label) {
        return label->text() == QStringLiteral("header");
    });
    EXPECT_TRUE(headerShown);

    list.view->setList({ section("s", 0) }, tasks(QStringLiteral("abc")));
    EXPECT_FALSE(list.view->isShowingEmptyView());
    EXPECT_EQ(list.scroll()->transitionCount(), 0);
    EXPECT_EQ(list.builtTexts(), (QStringList { "header", "[s]", "a", "b", "c" }));

    list.view->setList({}, {});
    EXPECT_TRUE(list.view->isShowingEmptyView());
    EXPECT_EQ(list.view->sliver()->rowModel()->rowCount(), 0);
}

TEST(QVListViewTest, PressHoldDragReordersWithinASection)
{
    ListViewHarness list;
    auto checker = testing_support::checkModel(list.view->sliver()->rowModel());
    list.view->setReorderable(true);
    QStringList reported;
    int reports = 0;
    list.view->setReorderCallback([&](const QStringList &uuids) {
        reported = uuids;
        ++reports;
    });
    list.view->setList({ section("one", 0), section("two", 3) }, tasks(QStringLiteral("abcde")));

    QWidget *a = list.pressAndHold(QStringLiteral("a"));
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(list.view->reorderableList()->isDragging());
    list.dragBy(a, 0, rowHeight / 2 + 5); // past the middle of b
    EXPECT_EQ(list.itemUuids(), (QStringList { "b", "a", "c", "d", "e" }));
    // b took its new place but is drawn where it was, sliding up from there.
    EXPECT_EQ(list.scroll()->rowTranslation(list.view->sliver(), 1), rowHeight);
    // A second press while a row is dragged is ignored.
    QTest::mousePress(list.rowWidget(QStringLiteral("d")), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(list.view->reorderableList()->draggingKey(), QStringLiteral("a"));
    list.dragBy(a, 0, rowHeight); // past the middle of c
    list.release(a);
    EXPECT_TRUE(testing_support::waitUntil(
        [&] { return list.scroll()->rowTranslation(list.view->sliver(), 2) == 0; }, 10000));
    EXPECT_FALSE(list.view->reorderableList()->isDragging());
    EXPECT_EQ(list.itemUuids(), (QStringList { "b", "c", "a", "d", "e" }));
    EXPECT_EQ(reports, 0); // heard only after the drop has settled
    EXPECT_TRUE(testing_support::waitUntil([&] { return reports == 1; }, 10000));
    EXPECT_EQ(reported, (QStringList { "b", "c", "a", "d", "e" }));

    // The screen hands the new order back: shown without animation.
    list.view->setList({ section("one", 0), section("two", 3) },
                       { task("b"), task("c"), task("a"), task("d"), task("e") });
    EXPECT_EQ(list.scroll()->transitionCount(), 0);
}

TEST(QVListViewTest, ARowStaysInItsSection)
{
    ListViewHarness list;
    list.view->setReorderable(true);
    QStringList reported;
    list.view->setReorderCallback([&](const QStringList &uuids) { reported = uuids; });
    list.view->setList({ section("one", 0), section("two", 3) }, tasks(QStringLiteral("abcde")));

    QWidget *c = list.pressAndHold(QStringLiteral("c"));
    ASSERT_NE(c, nullptr);
    list.dragBy(c, 0, 3 * rowHeight); // down into the second section
    list.release(c);
    EXPECT_EQ(list.itemUuids(), (QStringList { "a", "b", "c", "d", "e" }));
    // The move was asked (and refused), so the order is still reported.
    EXPECT_TRUE(testing_support::waitUntil([&] { return !reported.isEmpty(); }, 10000));
    EXPECT_EQ(reported, (QStringList { "a", "b", "c", "d", "e" }));
}

TEST(QVListViewTest, RowsThatNeverMoveAreNotPickedUpAndAreLeftOutOfTheReport)
{
    ListViewHarness list;
    list.view->setReorderable(true);
    QStringList reported;
    list.view->setReorderCallback([&](const QStringList &uuids) { reported = uuids; });
    auto done = task(QStringLiteral("done"));
    done->completed = true;
    auto skipped = task(QStringLiteral("skipped"));
    skipped->isSkipped = true;
    list.view->setList({}, { task("a"), done, skipped, task("no_context"), task("b") });

    for (const QString &fixed :
         { QStringLiteral("done"), QStringLiteral("skipped"), QStringLiteral("no_context") }) {
        QWidget *row = list.pressAndHold(fixed, QPoint(10, 10), false);
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(list.view->reorderableList()->isDragging()) << fixed.toStdString();
        list.release(row);
    }

    // b passes over the fixed rows and lands in the place of a.
    QWidget *b = list.pressAndHold(QStringLiteral("b"));
    list.dragBy(b, 0, -4 * rowHeight - 5);
    list.release(b);
    EXPECT_TRUE(testing_support::waitUntil([&] { return !reported.isEmpty(); }, 10000));
    EXPECT_EQ(list.itemUuids(), (QStringList { "b", "a", "done", "skipped", "no_context" }));
    EXPECT_EQ(reported, (QStringList { "b", "a", "skipped", "no_context" }));
}

TEST(QVListViewTest, AShortPressIsLeftToTheRow)
{
    ListViewHarness list;
    list.view->setReorderable(true);
    int clicks = 0;
    list.view->setItemBuilder([&clicks](const ListItemRef &item, int) {
        auto *button = new QPushButton(item->uuid);
        button->setFixedHeight(rowHeight);
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        return button;
    });
    list.view->setList({}, tasks(QStringLiteral("ab")));
    list.scroll()->ensureLayout();
    QWidget *a = list.scroll()->rowView(list.view->sliver(), 0);
    ASSERT_NE(a, nullptr);
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(list.view->reorderableList()->isDragging());

    // A press held long enough becomes a drag; the button does not take its end for a click.
    QTest::mousePress(a, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(
        testing_support::waitUntil([&] { return list.view->reorderableList()->isDragging(); }, 10000));
    QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(static_cast<QPushButton *>(a)->isDown());
}

TEST(QVListViewTest, ANewVersionArrivingDuringADragKeepsTheDrag)
{
    ListViewHarness list;
    list.view->setReorderable(true);
    QStringList reported;
    list.view->setReorderCallback([&](const QStringList &uuids) { reported = uuids; });
    list.view->setList({}, tasks(QStringLiteral("abcd")));

    QWidget *a = list.pressAndHold(QStringLiteral("a"));
    ASSERT_TRUE(list.view->reorderableList()->isDragging());
    // A synchronisation re-reads the list: new records of the same rows, and d is gone.
    list.view->setList({}, tasks(QStringLiteral("abc")));
    list.scroll()->ensureLayout();
    EXPECT_TRUE(list.view->reorderableList()->isDragging());
    list.dragBy(a, 0, rowHeight / 2 + 5);
    list.release(a);
    EXPECT_FALSE(list.view->reorderableList()->isDragging());
    EXPECT_EQ(list.itemUuids(), (QStringList { "b", "a", "c" }));
    EXPECT_TRUE(testing_support::waitUntil([&] { return !reported.isEmpty(); }, 10000));
    EXPECT_EQ(reported, (QStringList { "b", "a", "c" }));
}
