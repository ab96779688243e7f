/*
 * Drives a list with simulated key presses and checks which row is current, what the keys do to
 * the order, and where Tab takes the focus. A test fills the list, gives the focus to its scroll
 * area, sends keys there and reads the result through currentUuid() or the harness. The list must
 * be laid out and its window active before the focus is set, since the current row is chosen among
 * the rows in sight. Reorder reports and taps are waited for rather than read at once.
 */
#include "core/presentation/widgets/focus_ring.h"
#include "core/presentation/widgets/lists/animated_reorderable_list.h"
#include "core/presentation/widgets/lists/row_keyboard_navigator.h"
#include "core/presentation/widgets/tap_area.h"
#include "list_view_harness.h"
#include "support/test_support.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

using namespace list_fixtures;

namespace {

// The uuid of the current row ("" for none).
QString currentUuid(const ListViewHarness &list)
{
    // A negative row means there is no current row. A row that has no item gives the empty string
    // too.
    const int row = list.view->body()->keyboardNavigator()->currentRow();
    const ListItemRef item = row < 0 ? nullptr : list.view->sliver()->rowModel()->itemAt(row);
    return item ? item->uuid : QString();
}

// The end is exclusive: uuids(0, 26) gives the letters a to z.
QString uuids(int from, int to)
{
    QString text;
    for (int i = from; i < to; ++i)
        text += QChar(u'a' + i);
    return text;
}

// Returns void because the ASSERT macros need it. The window is made active and exposed first, as
// a widget in an inactive window does not report hasFocus(); the layout then gives the list its
// rows before the focus arrives.
void focus(ListViewHarness &list)
{
    QApplication::setActiveWindow(list.view);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.view));
    list.scroll()->ensureLayout();
    list.scroll()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list.scroll()->hasFocus());
}

} // namespace

TEST(ListKeyboardTest, ArrowsPagesAndEndsMoveTheCurrentRowOverItemsOnly)
{
    // 26 rows of 30 in a list 400 high, in two sections.
    ListViewHarness list;
    list.view->setList({ section(QStringLiteral("s0"), 0), section(QStringLiteral("s1"), 5) },
                       tasks(uuids(0, 26)));
    focus(list);
    EXPECT_EQ(currentUuid(list), QStringLiteral("a")) << "the first row in sight, not the section header";

    const struct
    {
        Qt::Key key;
        // The uuid expected after the key. The steps build on each other: each starts from the row
        // the one before it left, so inserting a step changes what the later ones must expect.
        const char *current;
    } steps[] = {
        { Qt::Key_Down, "b" },   { Qt::Key_Up, "a" },       { Qt::Key_Up, "a" },
        { Qt::Key_Down, "b" },   { Qt::Key_Down, "c" },     { Qt::Key_Down, "d" },
        { Qt::Key_Down, "e" },   { Qt::Key_Down, "f" }, // over the header of s1
        { Qt::Key_Up, "e" },     { Qt::Key_End, "z" },      { Qt::Key_Down, "z" },
        { Qt::Key_Home, "a" },   { Qt::Key_PageDown, "n" }, // 400 pixels on: 13 rows and a header
        { Qt::Key_PageUp, "a" },
    };
    for (const auto &step : steps) {
        QTest::keyClick(list.scroll(), step.key);
        // A key may have scrolled the list, so the layout is brought up to date before geometry
        // and built rows are read.
        list.scroll()->ensureLayout();
        EXPECT_EQ(currentUuid(list), QString::fromLatin1(step.current))
            << QKeySequence(step.key).toString().toStdString();
        // The current row is in sight and framed; only the rows around the viewport are built.
        const int row = list.view->body()->keyboardNavigator()->currentRow();
        const QRect geometry = list.scroll()->rowGeometry(list.view->sliver(), row);
        EXPECT_GE(geometry.top(), 0);
        EXPECT_LE(geometry.bottom(), list.scroll()->viewport()->height());
        auto *ring = list.scroll()->viewport()->findChild<FocusRing *>();
        ASSERT_TRUE(ring);
        EXPECT_TRUE(ring->isVisible());
        EXPECT_EQ(ring->geometry(), geometry);
        // Fewer built texts than the 26 items shows that even a jump to the end does not build the
        // whole list.
        EXPECT_LT(list.builtTexts().size(), 26);
    }
}

TEST(ListKeyboardTest, CtrlArrowsMoveARowWithinItsSectionAndReportTheOrderAsADrag)
{
    ListViewHarness list;
    QList<QStringList> reports;
    list.view->setReorderable(true);
    list.view->setReorderCallback([&](const QStringList &order) { reports << order; });
    list.view->setList({ section(QStringLiteral("s0"), 0), section(QStringLiteral("s1"), 3) },
                       tasks(QStringLiteral("abcde")));
    focus(list);

    QTest::keyClick(list.scroll(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(list.scroll(), Qt::Key_Down, Qt::ControlModifier);
    // Section s0 holds a, b and c. The first two presses give bacde and then bcade; this third one
    // must change nothing, as a would otherwise cross into s1.
    QTest::keyClick(list.scroll(), Qt::Key_Down, Qt::ControlModifier); // the end of its section
    EXPECT_EQ(list.itemUuids(), (QStringList { "b", "c", "a", "d", "e" }));
    EXPECT_EQ(currentUuid(list), QStringLiteral("a")) << "the moved row stays current";
    // The report may come some time after the key press, so the test waits for the first one;
    // last() then gives the most recent order.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !reports.isEmpty(); }));
    EXPECT_EQ(reports.last(), (QStringList { "b", "c", "a", "d", "e" }));

    // Without reordering the keys move nothing.
    list.view->setReorderable(false);
    // If the key still worked, a would move up and the order would be b, a, c, d, e.
    QTest::keyClick(list.scroll(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(list.itemUuids(), (QStringList { "b", "c", "a", "d", "e" }));
}

TEST(ListKeyboardTest, EnterTapsTheCurrentRowAndTabSkipsTheAreasInsideRows)
{
    QStringList taps;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new TapArea(new QLabel(QStringLiteral("before")));
    before->setOnTap([] {});
    layout->addWidget(before);
    ListViewHarness list(&window);
    layout->addWidget(list.view);
    // Puts a tap area of its own into each row, which gives Tab something inside the list that it
    // could wrongly stop at.
    list.view->setItemBuilder([&taps](const ListItemRef &item, int) {
        auto *label = new QLabel(item->uuid);
        label->setFixedHeight(rowHeight);
        auto *area = new TapArea(label);
        // The uuid is copied into the callback because item is a reference meant for the builder
        // call, while a tap comes later.
        area->setOnTap([&taps, uuid = item->uuid] { taps << uuid; });
        return area;
    });
    list.view->setList({}, tasks(QStringLiteral("abc")));
    window.resize(300, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    list.scroll()->ensureLayout();

    // Tab from the area before the list lands on the list itself, not on a row's area.
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), list.scroll());
    // Focusing the list made a current, so one step down makes b the row that Return taps.
    QTest::keyClick(list.scroll(), Qt::Key_Down);
    QTest::keyClick(list.scroll(), Qt::Key_Return);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !taps.isEmpty(); }));
    EXPECT_EQ(taps, QStringList { "b" });
    QTest::keyClick(list.scroll(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), list.scroll());
    // Both conditions are needed: the focus may wrap round to the area before the list, which is a
    // TapArea too but lies outside the scroll area. With no focus widget the cast gives null and
    // isAncestorOf is not called.
    EXPECT_FALSE(qobject_cast<TapArea *>(QApplication::focusWidget()) &&
                 list.scroll()->isAncestorOf(QApplication::focusWidget()));
}
