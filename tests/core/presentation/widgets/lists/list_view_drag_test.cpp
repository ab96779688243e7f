#include "core/presentation/widgets/lists/pull_to_refresh_source.h"
#include "core/presentation/widgets/lists/qv_refresh_indicator.h"
#include "core/presentation/widgets/lists/reorderable_list.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/widget_environment.h"
#include "fake_drop_targets.h"
#include "list_view_harness.h"
#include "support/test_support.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

using namespace list_fixtures;

TEST(ListViewDragTest, ARowWithDragDataReachesDropTargetsLeftOfTheList)
{
    DropLog drops;
    QWidget window;
    window.resize(500, 400);
    auto *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *panel = new QWidget;
    panel->setFixedWidth(100);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    for (const char *name : { "first", "second" }) {
        QVDragTarget *target = makeDropTarget(QString::fromLatin1(name), drops);
        target->setFixedHeight(100);
        panelLayout->addWidget(target);
    }
    panelLayout->addStretch();
    layout->addWidget(panel);
    ListViewHarness list(&window);
    layout->addWidget(list.view);
    window.show();
    auto log = [&drops] { return drops.text(); };

    list.view->setReorderable(true);
    int reports = 0;
    list.view->setReorderCallback([&](const QStringList &) { ++reports; });
    list.view->setDragOutTest([](const QString &uuid, QVObjectType type) {
        return uuid != QStringLiteral("b") && type == QVObjectType::task;
    });
    list.view->setList({}, tasks(QStringLiteral("abc")));

    // Grabbed near its right edge: the pointer decides, not the row's left part. While the pointer
    // is over the list the row stays in it.
    QWidget *a = list.pressAndHold(QStringLiteral("a"), QPoint(250, 10));
    ASSERT_TRUE(list.view->reorderableList()->isDragging());
    list.dragBy(a, -60, 0); // the row's left edge is left of the list, the pointer is not
    EXPECT_FALSE(list.view->reorderableList()->isOutside());
    EXPECT_EQ(log(), "");
    list.dragBy(a, -240, 0); // the pointer is over the first target
    EXPECT_TRUE(list.view->reorderableList()->isOutside());
    EXPECT_TRUE(list.scroll()->isScrollLocked());
    EXPECT_EQ(log(), "enter first a");
    list.dragBy(a, 0, 100);
    EXPECT_EQ(log(), "enter first a | leave first | enter second a");
    drops.entries.clear();
    list.release(a);
    EXPECT_EQ(log(), "drop second a");
    ASSERT_TRUE(drops.dropped.has_value());
    EXPECT_EQ(drops.dropped->item->uuid, QStringLiteral("a"));
    EXPECT_TRUE(drops.dropped->isFromList);
    EXPECT_FALSE(list.scroll()->isScrollLocked());
    EXPECT_EQ(list.itemUuids(), (QStringList { "a", "b", "c" }));

    // A row without drag data stays inside the list.
    drops.entries.clear();
    QWidget *b = list.pressAndHold(QStringLiteral("b"), QPoint(250, 10));
    list.dragBy(b, -60, -30);
    EXPECT_FALSE(list.view->reorderableList()->isOutside());
    list.release(b);
    EXPECT_TRUE(drops.entries.isEmpty());
    ASSERT_TRUE(testing_support::settle());
    EXPECT_EQ(reports, 1); // b took a's place on its way up
}

TEST(ListViewDragTest, HoldingARowBeyondTheTopEdgeScrollsInSteps)
{
    ListViewHarness list;
    list.view->setReorderable(true);
    QList<ListItemRef> rows;
    for (int i = 0; i < 100; ++i)
        rows.append(task(QStringLiteral("t%1").arg(i)));
    list.view->setList({}, rows);
    list.scroll()->setScrollOffset(20 * rowHeight);
    QList<int> offsets;
    QObject::connect(list.scroll(), &SliverScrollView::scrollOffsetChanged, list.view,
                     [&offsets](int offset) { offsets << offset; });

    QWidget *row = list.pressAndHold(QStringLiteral("t22"));
    ASSERT_TRUE(list.view->reorderableList()->isDragging());
    list.dragBy(row, 0, -110); // the row is held 50 pixels above the top edge
    // (The first step may come from the moment the row crossed the edge.)
    ASSERT_TRUE(testing_support::waitUntil([&] { return offsets.size() >= 4; }, 10000));
    EXPECT_EQ(offsets.at(1) - offsets.at(2), 5);
    EXPECT_EQ(offsets.at(2) - offsets.at(3), 5);

    list.dragBy(row, 0, 40); // now 10 pixels above: the smallest step, 2 pixels
    const int seen = int(offsets.size());
    ASSERT_TRUE(testing_support::waitUntil([&] { return offsets.size() >= seen + 3; }, 10000));
    EXPECT_EQ(offsets.at(seen + 1) - offsets.at(seen + 2), 2);
    list.release(row);
    const int after = int(offsets.size());
    ASSERT_TRUE(testing_support::settle());
    EXPECT_EQ(offsets.size(), after); // no more steps after the drop
}

namespace {

class FakeRefreshSource : public PullToRefreshSource
{
public:
    bool isSignedIn() const override { return signedIn; }
    QCoro::Task<> refresh() override
    {
        ++refreshes;
        QTimer timer;
        timer.start(50);
        co_await timer;
    }
    bool signedIn = true;
    int refreshes = 0;
};

} // namespace

TEST(ListViewDragTest, PullingDownAtTheTopRefreshesWhileSignedIn)
{
    // The window carries the source; the list finds it when it shows its rows.
    const auto source = std::make_shared<FakeRefreshSource>();
    QWidget window;
    WidgetEnvironment::carry(&window, { .refresh = source });
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    ListViewHarness list(&window); // 400 pixels high: armed after a pull of 67 pixels
    layout->addWidget(list.view);
    window.resize(300, 400);
    window.show();
    list.view->setList({}, tasks(QStringLiteral("abcdef")));
    QVRefreshIndicator *indicator = list.view->refreshIndicator();
    const int slop = QApplication::startDragDistance();

    QWidget *a = list.press(QStringLiteral("a"));
    list.dragBy(a, 0, slop + 40);
    EXPECT_EQ(indicator->state(), QVRefreshIndicator::State::dragging);
    list.dragBy(a, 0, 40);
    EXPECT_EQ(indicator->state(), QVRefreshIndicator::State::armed);
    EXPECT_GT(list.scroll()->geometry().top(), 0); // the list moved down
    list.release(a);
    EXPECT_EQ(source->refreshes, 1);
    EXPECT_TRUE(testing_support::waitUntil(
        [&] { return indicator->state() == QVRefreshIndicator::State::idle; }, 10000));
    EXPECT_EQ(list.scroll()->geometry().top(), 0);

    // Let go before it is armed: nothing happens.
    list.press(QStringLiteral("a"));
    list.dragBy(a, 0, slop + 30);
    list.release(a);
    EXPECT_TRUE(testing_support::waitUntil(
        [&] { return indicator->state() == QVRefreshIndicator::State::idle; }, 10000));
    EXPECT_EQ(source->refreshes, 1);

    // Signed out: no pull-to-refresh.
    source->signedIn = false;
    Q_EMIT source->signedInChanged();
    list.press(QStringLiteral("a"));
    list.dragBy(a, 0, 150);
    EXPECT_EQ(indicator->state(), QVRefreshIndicator::State::idle);
    list.release(a);
    EXPECT_EQ(source->refreshes, 1);
}

TEST(ListViewDragTest, APressThatBecomesADragNeverTapsTheRow)
{
    // Rows that tap like the application's: the whole row is a tap area.
    QStringList taps;
    ListViewHarness list;
    list.view->setItemBuilder([&taps](const ListItemRef &item, int) {
        auto *label = new QLabel(item->uuid);
        label->setFixedHeight(rowHeight);
        auto *area = new TapArea(label);
        area->setHitTestBehavior(HitTestBehavior::opaque);
        area->setOnTap([&taps, uuid = item->uuid] { taps << uuid; });
        return area;
    });
    list.view->setReorderable(true);
    list.view->setList({}, tasks(QStringLiteral("abc")));
    list.scroll()->ensureLayout();
    const auto rowArea = [&list](int row) { return list.scroll()->rowView(list.view->sliver(), row); };

    // Held until the drag starts, then let go where it was, or after moving onto another row.
    for (int dy : { 0, rowHeight + 5 }) {
        QWidget *held = rowArea(0);
        ASSERT_TRUE(held);
        QTest::mousePress(held, Qt::LeftButton, {}, QPoint(10, 10));
        list.pointer = held->mapToGlobal(QPoint(10, 10));
        ASSERT_TRUE(testing_support::waitUntil([&] { return list.view->reorderableList()->isDragging(); }));
        list.dragBy(held, 0, dy);
        list.release(held);
        ASSERT_TRUE(testing_support::settle());
        EXPECT_TRUE(taps.isEmpty()) << "moved by " << dy << ": " << taps.join(' ').toStdString();
        list.scroll()->ensureLayout();
    }

    // A press let go outside its row is not a tap either; a short click still is.
    QWidget *row = rowArea(1);
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(10, -40));
    QTest::mouseClick(rowArea(2), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !taps.isEmpty(); }));
    ASSERT_TRUE(testing_support::settle());
    EXPECT_EQ(taps, QStringList { list.itemUuids().at(2) });
}
