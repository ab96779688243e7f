// What the features contribute to the frame reaches the application's own widgets: the tree of a
// branch's panel, the pane of an inspector panel, the clipboard's layer over the list pages, and
// what the rows of its lists open.
#include "application_fixture.h"
#include "core/domain/model/qv_task.h"
#include "core/domain/repository/resource_repository.h"
#include "core/domain/repository/task_repository.h"
#include "core/presentation/desktop/d_inspector_bar.h"
#include "core/presentation/desktop/d_navigation_bar.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/navigation/branch_navigator.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/clipboard/clipboard_overlay.h"
#include "features/edit/task/edit_task_body.h"
#include "features/inspector_view/presentation/inspector_view.h"
#include "features/lists/common/desktop_dates_row.h"
#include "features/lists/common/inspector_toggle_button.h"
#include "features/lists/common/list_page.h"
#include "features/lists/common/task_list_item.h"
#include "features/navigation_tree_view/navigation_tree_view.h"
#include "features/navigation_tree_view/navigation_tree_view_bloc.h"
#include "features/task_view/presentation/task_view_screen.h"
#include "internal/root_view.h"
#include "support/row_menu.h"
#include "support/window_input.h"

#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtCore/QUuid>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>

namespace {

using testing_support::await;
using testing_support::waitUntil;

template<typename T> T *shown(const QWidget *window)
{
    for (T *widget : window->findChildren<T *>())
        if (widget->isVisible())
            return widget;
    return nullptr;
}

TEST_F(ApplicationTest, TheTreePanelAndTheInspectorPanelShowWhatTheirFeaturesContributed)
{
    Application &app = show();
    AppRouter *router = app.router();
    router->go(QStringLiteral("/projects"));
    auto opened = router->push(QStringLiteral("/folder/work/1"));
    ASSERT_TRUE(waitUntil([&] { return router->navigator(AppRoutes::projectsBranch)->depth() == 2; }));

    ListPage *list = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (list = shown<ListPage>(window.get())) != nullptr; }));
    EXPECT_NE(list->findChild<ClipboardOverlay *>(), nullptr);

    DNavigationBar *tree = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tree = shown<DNavigationBar>(window.get())) != nullptr; }));
    EXPECT_NE(qobject_cast<NavigationTreeView *>(tree->content()), nullptr);

    // The inspector switched on as a person does it, by the folder page's toggle.
    InspectorToggleButton *toggle = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (toggle = shown<InspectorToggleButton>(window.get())) != nullptr; }));
    window_input::click(toggle);
    DInspectorBar *inspector = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (inspector = shown<DInspectorBar>(window.get())) != nullptr; }));
    EXPECT_EQ(inspector->type(), DInspectorBarType::folder);
    EXPECT_NE(qobject_cast<InspectorView *>(inspector->content()), nullptr);
}

// The rows of a list in the running program: the dates row is the one with the date picker, a click
// on a task opens the task card, the row menu's edit entry the task editor, and files dropped on
// the row from outside become its attachments.
TEST_F(ApplicationTest,
       ARowShowsTheDatesAndOpensTheCardAndTheEditorAndTakesTheFilesThatTheFeaturesContributed)
{
    await(settings->setValue(AppSettingKeys::needsShowOnboarding, false));
    await(settings->setValue(AppSettingKeys::needsShowDoubleClickHint, false));
    QVTask task;
    task.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    task.title = QStringLiteral("Plant the beds");
    task.parentUuid = QStringLiteral("vorn_box");
    task.creationDate = QDateTime::currentDateTime();
    task.endDate = QDateTime(QDate::currentDate().addDays(2), QTime(17, 0));
    task.originalEndDate = task.endDate;
    const qint64 taskId = await(locate<TaskRepository>()->saveTask(task));
    // The root view attaches the window's file drops to the program, as the main window does.
    showRootApplication();
    application->router()->go(QStringLiteral("/vorn_box"));

    const auto row = [&]() -> TaskListItem * {
        for (TaskListItem *item : window->findChildren<TaskListItem *>())
            if (item->fields().uuid == task.uuid && item->isVisible() && !item->visibleRegion().isEmpty())
                return item;
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return row() != nullptr; }));
    // Its dates are the dates row with the date picker, not the plain text that stands in for it.
    EXPECT_NE(row()->findChild<DesktopDatesRow *>(), nullptr);

    window_input::click(row()->titleTapArea());
    DContentView *card = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (card = shown<DContentView>(window.get())) != nullptr; }));
    card->closeCard();
    ASSERT_TRUE(waitUntil([&] { return shown<DContentView>(window.get()) == nullptr; }));

    ASSERT_TRUE(row_menu::choose(row(), translate(QStringLiteral("context_menu_edit_task"))));
    EditTaskBody *editor = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (editor = shown<EditTaskBody>(window.get())) != nullptr; }));
    QTest::keyClick(editor->mainTab(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return shown<EditTaskBody>(window.get()) == nullptr; }));

    QFile file(folder.filePath(QStringLiteral("seeds.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("tulips");
    file.close();
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(file.fileName()) });
    ASSERT_TRUE(waitUntil([&] { return row() != nullptr; }));
    const QPoint overRow = row()->mapTo(window.get(), row()->rect().center());
    QDragEnterEvent enter(overRow, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->windowHandle(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(overRow), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->windowHandle(), &drop);
    EXPECT_TRUE(waitUntil([&] {
        return await(locate<ResourceRepository>()->getResourceCountByParent(taskId, QVObjectType::task,
                                                                            { QVObjectState::active })) == 1;
    }));
}

} // namespace
