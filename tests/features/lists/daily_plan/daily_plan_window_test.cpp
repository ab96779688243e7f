// The daily plan as a person uses it: every click, key and drag goes to the top-level window.
#include "core/common/localization/localization.h"
#include "core/presentation/app_bloc/app_bloc.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/lists/drag_proxy.h"
#include "core/presentation/widgets/lists/qv_list_view.h"
#include "core/presentation/widgets/lists/reorderable_list.h"
#include "core/presentation/widgets/lists/sliver_scroll_view.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/root_navigator.h"
#include "features/lists/common/base_list_item.h"
#include "features/lists/common/calendar_day_cell.h"
#include "features/lists/common/command_list_object_actions.h"
#include "features/lists/common/linked_object_item.h"
#include "features/lists/common/list_page.h"
#include "features/lists/daily_plan/daily_plan_bloc.h"
#include "features/lists/daily_plan/daily_plan_body.h"
#include "features/lists/daily_plan/daily_plan_list_page.h"
#include "features/lists/daily_plan/daily_plan_screen.h"
#include "features/lists/daily_plan/get_day_list_use_case.h"
#include "support/daily_plan_fixture.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

using testing_support::await;
using testing_support::waitUntil;

namespace {

class DailyPlanWindowTest : public DailyPlanTest
{
protected:
    void TearDown() override
    {
        screen.reset();
        appBloc.reset();
        QCoreApplication::processEvents();
        DailyPlanTest::TearDown();
    }

    // A long day: more tasks than the first screen, each in a project so that its row has chips.
    void longDay()
    {
        object(QStringLiteral("Project"), QStringLiteral("kitchen"));
        const qsizetype count = GetDayListUseCase::kFirstScreenRows + 40;
        for (qsizetype i = 0; i < count; ++i)
            dated(QStringLiteral("task %1").arg(i, 4, 10, QLatin1Char('0')), { {}, at(5, 6).addSecs(60 * i) },
                  { { QStringLiteral("parent_id"),
                      ref(QStringLiteral("Project"), QStringLiteral("kitchen")) } });
    }

    // The daily plan in its own themed window, with the application's state holder (which asks
    // for the double-click hint while the settings do).
    DailyPlanScreen &show(QSize size = QSize(1200, 800))
    {
        appBloc =
            std::make_unique<AppBloc>(AppBlocDependencies { .appSettings = [this] { return settings; } });
        appBloc->add(AppEvent::init());
        EXPECT_TRUE(waitUntil([this] { return !appBloc->isBusy(); }));
        DailyPlanDependencies deps = dependencies();
        deps.appBloc = [holder = appBloc.get()] { return holder; };
        // The real row actions, as the shell wires them.
        const ObjectCommandDependencies commands { .transactions =
                                                       ServiceLocator::instance().get<TransactionRunner>(),
                                                   .changes = changes };
        ListObjectActionDependencies services { commands, settings, [](ObjectStatusChangeEvent) {} };
        screen =
            std::make_unique<DailyPlanScreen>(deps, std::make_shared<CommandListObjectActions>(services));
        screen->resize(size);
        theme.carry(screen.get());
        screen->show();
        QApplication::setActiveWindow(screen.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([this] { return !screen->body()->currentPage()->isLoading(); }));
        return *screen;
    }
    DailyPlanBloc &bloc() { return *screen->bloc(); }
    DailyPlanListPage *page() { return screen->body()->currentPage(); }
    // Waits until the whole list of a long day has replaced its first screen.
    void wholeList(int rows)
    {
        ASSERT_TRUE(waitUntil([&] { return page()->rowCount() == rows && !bloc().isBusy(); }, 20000));
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        page()->listPage()->listView()->scrollView()->ensureLayout();
    }
    QPoint inWindow(const QWidget *widget, std::optional<QPoint> at = std::nullopt) const
    {
        return widget->mapTo(screen.get(), at.value_or(widget->rect().center()));
    }
    void click(const QWidget *widget)
    {
        QTest::mouseClick(screen->windowHandle(), Qt::LeftButton, {}, inWindow(widget));
    }
    void key(Qt::Key key) { QTest::keyClick(screen->windowHandle(), key); }
    RootNavigator *navigator() { return RootNavigator::of(screen.get()); }
    QList<OverlayRoute *> openRoutes()
    {
        QList<OverlayRoute *> open;
        for (OverlayRoute *route : navigator()->routes())
            if (route && !route->isClosing())
                open.append(route);
        return open;
    }

    // The built row of the task `uuid` in the list shown now.
    BaseListItem *rowOf(const QString &uuid)
    {
        page()->listPage()->listView()->scrollView()->ensureLayout();
        for (BaseListItem *row : page()->findChildren<BaseListItem *>())
            if (row->fields().uuid == uuid && row->isVisible() &&
                row->mapTo(screen.get(), QPoint(0, 0)).x() >= 0)
                return row;
        return nullptr;
    }
    CalendarDayCell *cellOf(const QDateTime &day)
    {
        for (CalendarDayCell *cell : screen->findChildren<CalendarDayCell *>())
            if (cell->day() == day)
                return cell;
        return nullptr;
    }
    // Presses `row` in the window, holds it until the list picks it up, moves the pointer in steps
    // to `target` (window coordinates) and calls `whileOver` there before releasing.
    void dragRow(QWidget *row, QPoint target, const std::function<void()> &whileOver)
    {
        QWindow *window = screen->windowHandle();
        const QPoint from = inWindow(row, QPoint(40, row->height() / 2));
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        ASSERT_TRUE(
            waitUntil([&] { return page()->listPage()->listView()->reorderableList()->isDragging(); }));
        const int steps = 24;
        QPoint pointer = from;
        for (int step = 1; step <= steps; ++step) {
            pointer = from + (target - from) * step / steps;
            QTest::mouseMove(window, pointer);
            QCoreApplication::processEvents();
        }
        QTest::qWait(50);
        whileOver();
        QTest::mouseRelease(window, Qt::LeftButton, {}, pointer);
    }

    // Every row built now is at least as tall as its content at its width, no two rows overlap, and
    // every chip shows its text on one line inside the row.
    void expectRowsFitTheirContent(const char *when)
    {
        SCOPED_TRACE(when);
        page()->listPage()->listView()->scrollView()->ensureLayout();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        page()->listPage()->listView()->scrollView()->ensureLayout();
        QList<QRect> places;
        int checked = 0;
        for (BaseListItem *row : page()->findChildren<BaseListItem *>()) {
            QWidget *host = row->parentWidget();
            if (!row->isVisible() || !host || host->x() < 0)
                continue; // a parked row waiting for reuse
            ++checked;
            const QString name = row->fields().uuid;
            EXPECT_GE(host->height(), row->heightForWidth(host->width())) << name.toStdString();
            EXPECT_GE(row->height(), row->heightForWidth(row->width())) << name.toStdString();
            const QRect place = host->geometry();
            for (const QRect &other : std::as_const(places))
                EXPECT_FALSE(other.intersects(place)) << name.toStdString();
            places.append(place);
            for (LinkedObjectItem *chip : row->findChildren<LinkedObjectItem *>()) {
                const QRect inRow(chip->mapTo(row, QPoint(0, 0)), chip->size());
                EXPECT_TRUE(row->rect().contains(inRow)) << name.toStdString();
                EXPECT_LE(chip->height(), chip->minimumSizeHint().height())
                    << chip->info().title.toStdString();
            }
        }
        EXPECT_GT(checked, 0);
    }

    ThemeHolder theme;
    std::unique_ptr<AppBloc> appBloc;
    std::unique_ptr<DailyPlanScreen> screen;
};

// On a day longer than its first screen the row that raised the "Quick navigation" hint is built
// again when the whole list arrives. The hint still closes from its ✕, by mouse or by keyboard,
// with or without "Don't show again", and no layer is left over it that would eat the clicks.
TEST_F(DailyPlanWindowTest, TheQuickNavigationHintOfALongListClosesAndLeavesTheWindowUsable)
{
    longDay();
    const int rows = int(GetDayListUseCase::kFirstScreenRows) + 40;
    const struct
    {
        const char *name;
        bool keyboard;
        bool dontShowAgain;
    } cases[] = {
        { "mouse", false, false },
        { "keyboard", true, false },
        { "mouse, don't show again", false, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(await(settings->value(AppSettingKeys::needsShowDoubleClickHint)));
        show();
        wholeList(rows);
        ASSERT_TRUE(waitUntil([&] { return openRoutes().size() == 1; }));
        // Only the hint of the row shown now is up, and nothing else waits under it.
        EXPECT_EQ(openRoutes().size(), 1);
        QWidget *bubble = openRoutes().value(0)->content();
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->objectName(), QStringLiteral("tooltipBubble"));
        QWidget *close = bubble->findChild<QWidget *>(QStringLiteral("tooltipClose"));
        QWidget *box = bubble->findChild<QWidget *>(QStringLiteral("dontShowAgainBox"));
        ASSERT_NE(close, nullptr);
        ASSERT_NE(box, nullptr);
        if (!c.keyboard)
            screen->grab().save(QDir(testing_support::screenshotFolder())
                                    .filePath(QStringLiteral("daily_plan_long_list_hint.png")));

        if (c.keyboard) {
            for (int i = 0; i < 6 && QApplication::focusWidget() != close; ++i)
                key(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), close);
            key(Qt::Key_Return);

        } else {
            if (c.dontShowAgain)
                click(box);
            click(close);
        }
        ASSERT_TRUE(waitUntil([&] { return openRoutes().isEmpty(); }));
        EXPECT_TRUE(waitUntil([&] { return !appBloc->state().needsShowDoubleClickHint; }));
        EXPECT_EQ(await(settings->value(AppSettingKeys::needsShowDoubleClickHint)), !c.dontShowAgain);

        // The window takes clicks again: a day of the calendar opens that day.
        QWidget *under = screen->childAt(inWindow(page()));
        EXPECT_EQ(qobject_cast<OverlayRoute *>(under), nullptr);
        const QList<CalendarDayCell *> cells = screen->findChildren<CalendarDayCell *>();
        CalendarDayCell *sixth = nullptr;
        for (CalendarDayCell *cell : cells)
            if (cell->day() == at(6))
                sixth = cell;
        ASSERT_NE(sixth, nullptr);
        click(sixth);
        EXPECT_TRUE(waitUntil([&] { return bloc().state().selectedDate == at(6); }));
        // No hint comes back on the way.
        QTest::qWait(50);
        EXPECT_TRUE(openRoutes().isEmpty());
        screen.reset();
        appBloc.reset();
        QCoreApplication::processEvents();
    }
}

// Rows follow the height of their content: when the list narrows (the inspector opens) or widens,
// in the middle of a long list whose rows are built as they scroll in, and in another language.
TEST_F(DailyPlanWindowTest, RowsAreAsTallAsTheirContentAtEveryWidth)
{
    object(QStringLiteral("Project"), QStringLiteral("kitchen"),
           { { QStringLiteral("title"), QStringLiteral("Home renovation: the kitchen and the pantry") } });
    for (const char *context : { "priority1", "home", "evening", "errands" })
        if (scalar(QStringLiteral("SELECT COUNT(*) FROM \"Context\" WHERE \"uuid\" = ?"), { context })
                .toInt() == 0)
            object(QStringLiteral("Context"), QString::fromLatin1(context),
                   { { QStringLiteral("title"), QStringLiteral("%1 with a long name").arg(context) } });
    const qsizetype count = GetDayListUseCase::kFirstScreenRows + 40;
    for (qsizetype i = 0; i < count; ++i) {
        const QString title = i % 3 == 0
            ? QStringLiteral(
                  "Task %1 with a title long enough to wrap onto a second line when the list is narrow")
                  .arg(i)
            : QStringLiteral("Task %1").arg(i);
        const qint64 id = dated(
            QStringLiteral("task %1").arg(i, 4, 10, QLatin1Char('0')), { {}, at(5, 6).addSecs(60 * i) },
            { { QStringLiteral("title"), title },
              { QStringLiteral("parent_id"), ref(QStringLiteral("Project"), QStringLiteral("kitchen")) } });
        if (i % 2 == 0)
            link(QStringLiteral("Task"), id,
                 { QStringLiteral("priority1"), QStringLiteral("home"), QStringLiteral("evening"),
                   QStringLiteral("errands") });
    }
    await(settings->setValue(AppSettingKeys::needsShowDoubleClickHint, false));
    show(QSize(1400, 800));
    wholeList(int(count));
    expectRowsFitTheirContent("wide");
    screen->grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("daily_plan_rows_wide.png")));

    screen->resize(860, 800);
    expectRowsFitTheirContent("narrowed");
    screen->grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("daily_plan_rows_narrow.png")));
    screen->resize(1400, 800);
    expectRowsFitTheirContent("widened again");

    SliverScrollView *scroll = page()->listPage()->listView()->scrollView();
    scroll->setScrollOffset(scroll->maximumScrollOffset() / 2);
    expectRowsFitTheirContent("middle of the list");
    screen->resize(860, 800);
    expectRowsFitTheirContent("middle, narrowed");
    screen->grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("daily_plan_rows_middle.png")));

    // Another language, as after a switch or a restart: the screen is built again.
    Localization::setLocale(QStringLiteral("fr"));
    screen.reset();
    show(QSize(1000, 800));
    wholeList(int(count));
    expectRowsFitTheirContent("in French");
    screen->grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("daily_plan_rows_french.png")));
    Localization::setLocale(QStringLiteral("en"));
}

// A row dragged out of the list onto a day of the month calendar takes that day; on the way it is a
// small label beside the pointer, so the day under the pointer stays in sight.
TEST_F(DailyPlanWindowTest, ARowDraggedOntoADayOfTheCalendarMovesToThatDay)
{
    dated("paint the door", { {}, at(5, 15) });
    dated("buy tiles", { {}, at(5, 16) });
    ASSERT_TRUE(await(settings->value(AppSettingKeys::needsShowDoubleClickHint)));
    await(settings->setValue(AppSettingKeys::needsShowDoubleClickHint, false));
    show();
    BaseListItem *row = rowOf(QStringLiteral("paint the door"));
    ASSERT_NE(row, nullptr);
    CalendarDayCell *day = cellOf(at(14));
    ASSERT_NE(day, nullptr);
    const QPoint over = inWindow(day);
    dragRow(row, over, [&] {
        ReorderableList *reorder = page()->listPage()->listView()->reorderableList();
        EXPECT_TRUE(reorder->isOutside());
        // The picture under the pointer is small and leaves the day itself uncovered.
        const QList<DragProxy *> proxies = screen->findChildren<DragProxy *>();
        const DragProxy *proxy = nullptr;
        for (const DragProxy *candidate : proxies)
            if (candidate->isVisible())
                proxy = candidate;
        ASSERT_NE(proxy, nullptr);
        EXPECT_LE(proxy->width(), 260);
        EXPECT_LE(proxy->height(), 40);
        EXPECT_FALSE(proxy->geometry().contains(over));
        EXPECT_FALSE(proxy->geometry().intersects(QRect(over - QPoint(8, 8), QSize(16, 16))));
        EXPECT_GT(proxy->x(), over.x());
        EXPECT_GT(proxy->y(), over.y());
        EXPECT_TRUE(day->isHovered());
        screen->grab().save(
            QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("daily_plan_drag_to_day.png")));
    });
    EXPECT_TRUE(waitUntil([&] {
        const QVariant end = scalar(QStringLiteral("SELECT \"end_date\" FROM \"Task\" WHERE \"uuid\" = ?"),
                                    { QStringLiteral("paint the door") });
        return end.isValid() &&
            QDateTime::fromSecsSinceEpoch(end.toLongLong(), Qt::UTC).date() == at(14).date();
    }));
}

} // namespace
