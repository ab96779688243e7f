// A row of a list dragged onto the side tree, as a person does it: press, hold and move the mouse
// in the window that holds both.
#include "core/presentation/animated_tree_view/tree_view.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/lists/drag_proxy.h"
#include "core/presentation/widgets/lists/list_info.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/lists/reorderable_list.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "features/navigation_tree_view/navigation_tree_view.h"
#include "features/navigation_tree_view/navigation_tree_view_bloc.h"
#include "features/navigation_tree_view/navigation_tree_view_item.h"
#include "navigation_tree_fixture.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

namespace {

using testing_support::waitUntil;

// Puts the tree and the list into one window, so that a single mouse drag can cross from one to
// the other.
class ListRowDropTest : public NavigationTreeTest
{
protected:
    void TearDown() override
    {
        // The window goes before the bloc, because the tree inside it holds a plain pointer to the
        // bloc. The bloc is then closed and left to finish its work before it is destroyed, and
        // only after that does the base fixture go down.
        testing_support::settle();
        window.reset();
        // Null when the test ended before open() was called.
        if (bloc) {
            bloc->closeHolder();
            waitUntil([&] { return !bloc->isBusy(); });
        }
        bloc.reset();
        NavigationTreeTest::TearDown();
    }

    // The project tree on the left and a list of task rows on the right, in one window.
    void open(const QStringList &taskUuids)
    {
        bloc = std::make_unique<NavigationTreeViewBloc>(std::nullopt, NavigationTreeType::project,
                                                        treeServices());
        window = std::make_unique<QWidget>();
        // The layout belongs to the window and hands it the tree and the list as they are added,
        // so window.reset() deletes both and leaves their member pointers dangling.
        auto *layout = new QHBoxLayout(window.get());
        tree = new NavigationTreeView(bloc.get(), nullptr);
        tree->setFixedWidth(280);
        layout->addWidget(tree);
        list = new QVListView;
        list->setReorderable(true);
        // Lets every row be dragged out of the list, whatever its uuid or type.
        list->setDragOutTest([](const QString &, QVObjectType) { return true; });
        // Rows are plain labels named after the uuid, which is how the test finds them with
        // findChild().
        list->setItemBuilder([](const ListItemRef &item, int) {
            auto *row = new QLabel(item->title);
            row->setObjectName(item->uuid);
            row->setMinimumHeight(60);
            return row;
        });
        QList<ListItemRef> items;
        for (const QString &uuid : taskUuids) {
            // The rows are made by hand and not read from the store. Only the uuid ties a row to
            // its stored task, so the test must also store a task with that uuid.
            auto row = std::make_shared<TaskItemInfo>();
            row->uuid = uuid;
            row->title = uuid;
            items.append(row);
        }
        list->setList({ ListSection { QStringLiteral("tasks"), QString(), 0 } }, items);
        layout->addWidget(list, 1);
        theme.carry(window.get());
        window->resize(900, 600);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        bloc->add(NTVRequestDataEvent {});
        // The tree view exists only once the data has arrived, so its presence is awaited along
        // with the idle bloc.
        ASSERT_TRUE(waitUntil([&] { return !bloc->isBusy() && tree->treeView(); }));
        tree->treeView()->ensureLayout();
        list->scrollView()->ensureLayout();
        QCoreApplication::processEvents();
    }
    // Looks the row up afresh on each call and skips hidden ones; null if no visible row has the
    // uuid. Fetch it again after the tree may have changed rather than keeping the pointer.
    NavigationTreeViewItem *treeRow(const QString &uuid)
    {
        tree->treeView()->ensureLayout();
        for (NavigationTreeViewItem *item : tree->findChildren<NavigationTreeViewItem *>())
            if (item->item().uuid == uuid && item->isVisible())
                return item;
        return nullptr;
    }
    // Mouse events go to the window's handle, so positions must be in window coordinates.
    QPoint inWindow(const QWidget *widget, QPoint at) const { return widget->mapTo(window.get(), at); }

    ThemeHolder theme;
    std::unique_ptr<NavigationTreeViewBloc> bloc;
    std::unique_ptr<QWidget> window;
    NavigationTreeView *tree = nullptr;
    QVListView *list = nullptr;
};

TEST_F(ListRowDropTest, ATaskRowDraggedOntoAProjectOfTheTreeMovesIntoIt)
{
    project("t-kitchen");
    task("t-tiles");
    open({ QStringLiteral("t-tiles") });
    QWidget *row = list->findChild<QLabel *>(QStringLiteral("t-tiles"));
    NavigationTreeViewItem *kitchen = treeRow(QStringLiteral("t-kitchen"));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(kitchen, nullptr);

    // Events sent to the QWindow are routed by Qt to the widget under the pointer or holding the
    // grab, as with a real mouse. The handle exists because open() has shown the window.
    QWindow *handle = window->windowHandle();
    const QPoint from = inWindow(row, QPoint(row->width() / 2, row->height() / 2));
    // The pointer ends on the project's title, well left of where the row's own left edge would be.
    const QPoint to = inWindow(kitchen, QPoint(kitchen->width() / 2, kitchen->height() / 2));
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    // The button is held still until the list starts the drag; moving earlier might not count as
    // one.
    ASSERT_TRUE(waitUntil([&] { return list->reorderableList()->isDragging(); }));
    const int steps = 24;
    for (int step = 1; step <= steps; ++step) {
        // Multiplying before dividing makes the last step land exactly on `to`. Over a distance of
        // -240 pixels each of the 24 steps covers 10.
        QTest::mouseMove(handle, from + (to - from) * step / steps);
        QCoreApplication::processEvents();
    }
    QTest::qWait(50);
    EXPECT_TRUE(list->reorderableList()->isOutside());
    EXPECT_TRUE(treeRow(QStringLiteral("t-kitchen"))->isHighlighted());
    // The button is still down here, so the proxy is on screen. It must not cover the drop point,
    // and at 40 pixels at most it is lower than the list's rows of at least 60.
    const DragProxy *proxy = nullptr;
    for (const DragProxy *candidate : window->findChildren<DragProxy *>())
        if (candidate->isVisible())
            proxy = candidate;
    ASSERT_NE(proxy, nullptr);
    EXPECT_FALSE(proxy->geometry().contains(to));
    EXPECT_LE(proxy->height(), 40);
    window->grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("navigation_tree_row_drag.png")));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);

    // The move is stored some time after the release, so the task is read again until its parent
    // has changed.
    EXPECT_TRUE(
        waitUntil([&] { return stored<QVTask>(QStringLiteral("t-tiles"))->parentUuid == "t-kitchen"; }));
}

} // namespace
