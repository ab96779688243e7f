/*
 * Builds small widget trees, in a test window where real geometry or dialogs matter, and checks
 * what the layout widgets, screens and environment lookup make of them. Screens are driven through
 * two small subclasses that override little, so the checks read what the base classes add. The
 * back tests share a fake navigation that the window's environment carries: a test sets its
 * depths, asks the screen to go back, then reads what the fake counted. Whether the task view
 * reopens depends on the recorded depth being one less than the current one.
 */
#include "core/presentation/navigation/row_action_handlers.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/animated_dialog.h"
#include "core/presentation/widgets/app_screen.h"
#include "core/presentation/widgets/app_screen_navigation.h"
#include "core/presentation/widgets/divider_line.h"
#include "core/presentation/widgets/h_spacer.h"
#include "core/presentation/widgets/root_navigator.h"
#include "core/presentation/widgets/rounded_panel.h"
#include "core/presentation/widgets/s_row.h"
#include "core/presentation/widgets/widget_environment.h"
#include "internal/service_locator.h"
#include "support/test_support.h"
#include "support/widget_test_window.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <gtest/gtest.h>

namespace {

// The labels have no parent when returned, so the caller has to hand them to a row or column. A
// count of 0 gives an empty list.
QList<QWidget *> labels(int count)
{
    QList<QWidget *> result;
    for (int i = 0; i < count; ++i)
        result.append(new QLabel(QString::number(i)));
    return result;
}

TEST(SRowTest, PutsAGapBetweenChildrenOnlyWithSpacingAndTwoOrMore)
{
    struct Case
    {
        int children;
        std::optional<int> spacing;
        int expectedItems;
    };
    // Each entry is children, spacing, expected widgets. With a spacing, n children need n - 1
    // gaps, so 3 give 3 + 2 = 5 and 1 gives 1. A spacing of 0 still counts as set: 2 children give
    // 3 widgets, one of them a gap of zero width. Without a spacing, 3 stay 3.
    const Case cases[] = { { 3, 8, 5 }, { 1, 8, 1 }, { 3, std::nullopt, 3 }, { 0, 8, 0 }, { 2, 0, 3 } };
    for (const Case &c : cases) {
        SRow row(labels(c.children), { .spacing = c.spacing });
        int widgets = 0;
        int gaps = 0;
        for (int i = 0; i < row.boxLayout()->count(); ++i) {
            QWidget *widget = row.boxLayout()->itemAt(i)->widget();
            // Layout items that hold no widget, such as stretches, return null here and are left
            // out of the count.
            if (!widget)
                continue;
            ++widgets;
            if (auto *gap = qobject_cast<HSpacer *>(widget)) {
                ++gaps;
                EXPECT_EQ(gap->width(), *c.spacing);
            }
        }
        EXPECT_EQ(widgets, c.expectedItems) << c.children << " children";
        // The gaps are widgets of their own, so spacing in the layout as well would add to their
        // width.
        EXPECT_EQ(row.boxLayout()->spacing(), 0);
        if (c.expectedItems == 5) // child, gap, child, gap, child
            EXPECT_EQ(gaps, 2);
    }

    SColumn column(labels(2), { .spacing = 6 });
    EXPECT_EQ(column.findChildren<VSpacer *>().size(), 1);
}

// The window is 600 wide and the check asks for more than 500, which leaves room for margins
// around the content. The bounded line must stop at exactly 120 in the same window.
TEST(DividerLineTest, UnboundedDividerStretchesAcrossItsParentAndBoundedStops)
{
    TestWindow window(QSize(600, 200));
    auto *unbounded = window.add(new HDivider);
    auto *bounded = window.add(new DividerLine(2, DividerOrientation::horizontal, QColor(Qt::red), 120));
    EXPECT_GT(unbounded->width(), 500);
    EXPECT_EQ(unbounded->height(), 1);
    EXPECT_EQ(bounded->width(), 120);
    EXPECT_EQ(bounded->color(), QColor(Qt::red));
}

// Overrides only the content, so the colour, keyboard and scrolling checks see the defaults of
// AppScreen.
class PlainScreen : public AppScreen
{
protected:
    QWidget *buildContent() override { return new QLabel(QStringLiteral("content")); }
};

// Asks for scrolling too, which has to show up as exactly one scroll area in the built tree.
class RoundedScrollScreen : public DesktopRoundedAppScreen
{
protected:
    QWidget *buildContent() override { return new QLabel(QStringLiteral("content")); }
    bool useScrollView() const override { return true; }
};

TEST(AppScreenTest, FrameFollowsWhatTheScreenOverrides)
{
    ThemeHolder holder;
    // The theme is set and carried before each screen is built. The holder is declared before the
    // screens, so it is destroyed after them.
    holder.setTheme(AppThemes::light());
    PlainScreen plain;
    holder.carry(&plain);
    plain.ensureBuilt();
    EXPECT_EQ(plain.backgroundColor(), QColor::fromRgba(0xFFEEEEEE));
    EXPECT_FALSE(plain.shrinksForKeyboard());
    EXPECT_TRUE(plain.findChildren<QScrollArea *>().isEmpty());
    EXPECT_TRUE(plain.findChildren<RoundedPanel *>().isEmpty());

    RoundedScrollScreen rounded;
    holder.carry(&rounded);
    rounded.ensureBuilt();
    EXPECT_EQ(rounded.backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(rounded.findChildren<QScrollArea *>().size(), 1);
    ASSERT_EQ(rounded.findChildren<RoundedPanel *>().size(), 1);
    EXPECT_EQ(rounded.layout()->contentsMargins().right(), 8);

    // Neither screen is built again after this switch: the background and the panel fill have to
    // follow the new theme in widgets that already exist.
    holder.setTheme(AppThemes::dark());
    EXPECT_EQ(plain.backgroundColor(), QColor::fromRgba(0xFF1E2021));
    EXPECT_EQ(rounded.findChild<RoundedPanel *>()->fillColor(), QColor::fromRgba(0xFF2C2D2F));
}

// The shell's navigation as the back action sees it.
class FakeNavigation : public AppScreenNavigation
{
public:
    // Empty means that no task view was left behind; a value is the page depth at which one was.
    std::optional<int> recordedDepth;
    int depth = 1;
    int reopened = 0;
    QString reopenedTask;

    std::optional<BackNavigationData> backNavigationData() const override
    {
        if (!recordedDepth)
            return std::nullopt;
        // Only the depth varies between tests; the task id is fixed so that a test can recognise
        // it in reopenedTask.
        return BackNavigationData { QStringLiteral("task-1"), std::nullopt, true, *recordedDepth };
    }
    int pageStackDepth() const override { return depth; }
    // Records the call instead of opening a dialog, so a test can tell one reopening from two.
    void showTaskViewDialog(QWidget *, std::optional<QDateTime>, QString taskUuid) override
    {
        ++reopened;
        reopenedTask = taskUuid;
    }
    void clearBackNavigationData() override { recordedDepth.reset(); }
};

class AppScreenBackTest : public ::testing::Test
{
protected:
    // Shared with the environment that carries it, while the test keeps its own handle to change
    // depths and read counts. Each test gets a new fixture and so starts from zero.
    std::shared_ptr<FakeNavigation> navigation = std::make_shared<FakeNavigation>();
};

TEST_F(AppScreenBackTest, BackWithADialogOpenClosesOnlyTheDialog)
{
    TestWindow window;
    WidgetEnvironment::carry(window.window(), { .screenNavigation = navigation });
    auto *screen = window.add(new PlainScreen);
    // The depths match on purpose: going back from 1 leads to 0, the recorded page. Without the
    // dialog this back would reopen the task view, so the zero count below shows that the dialog
    // took the request.
    navigation->recordedDepth = 0;
    navigation->depth = 1;
    auto dialog = showAnimatedDialog(screen, new QLabel(QStringLiteral("dialog")));
    ASSERT_TRUE(RootNavigator::of(screen)->canPop());

    // False means that the page stays; the tests below get true when it closes.
    EXPECT_FALSE(testing_support::await(screen->handleBackRequest()));
    EXPECT_FALSE(RootNavigator::of(screen)->canPop());
    EXPECT_EQ(navigation->reopened, 0);
    EXPECT_EQ(navigation->recordedDepth, 0);
    // Waits for the dialog's result before the window and the screen under it are destroyed.
    testing_support::await(std::move(dialog));
}

TEST_F(AppScreenBackTest, BackReopensTheTaskViewOnlyWhenReturningToItsPage)
{
    TestWindow window;
    auto *screen = window.add(new PlainScreen);

    // Outside an environment that carries the navigation nothing is reopened.
    navigation->recordedDepth = 1;
    // The record already matches, 2 - 1 = 1, so only the absent navigation can explain that
    // nothing reopens.
    navigation->depth = 2;
    EXPECT_TRUE(testing_support::await(screen->handleBackRequest()));
    EXPECT_EQ(navigation->reopened, 0);
    WidgetEnvironment::carry(window.window(), { .screenNavigation = navigation });
    navigation->recordedDepth.reset();

    // No record: the page closes.
    EXPECT_TRUE(testing_support::await(screen->handleBackRequest()));
    EXPECT_EQ(navigation->reopened, 0);

    // The record belongs to another depth: the page closes, the record stays.
    navigation->recordedDepth = 1;
    // Going back from 3 leads to 2, which is not the recorded 1.
    navigation->depth = 3;
    EXPECT_TRUE(testing_support::await(screen->handleBackRequest()));
    EXPECT_EQ(navigation->reopened, 0);
    EXPECT_EQ(navigation->recordedDepth, 1);

    // Returning to the page the view was left from reopens it once and clears the record.
    navigation->depth = 2;
    EXPECT_TRUE(testing_support::await(screen->handleBackRequest()));
    EXPECT_EQ(navigation->reopened, 1);
    EXPECT_EQ(navigation->reopenedTask, QStringLiteral("task-1"));
    EXPECT_FALSE(navigation->recordedDepth);
    // The depths are unchanged, but the record is gone, so a second back closes the page without
    // reopening.
    EXPECT_TRUE(testing_support::await(screen->handleBackRequest()));
    EXPECT_EQ(navigation->reopened, 1);
}

} // namespace

// The root view carries the pull source above the application's own environment: a widget of a
// window whose top carries only that still finds what the application below the top carries, and
// what an inner carrier sets wins.
TEST(WidgetEnvironmentTest, EachPartComesFromTheNearestCarrierThatSetsIt)
{
    QWidget top;
    auto *application = new QWidget(&top);
    auto *row = new QWidget(application);
    const auto outerHandlers = std::make_shared<RowActionHandlers>();
    const auto innerHandlers = std::make_shared<RowActionHandlers>();
    int overlays = 0;
    WidgetEnvironment::carry(
        &top, { .listOverlay = [&overlays](QWidget *) { ++overlays; }, .rowActions = outerHandlers });
    // Sets the row actions alone; the overlay left unset here must not hide the one carried by the
    // top.
    WidgetEnvironment::carry(application, { .rowActions = innerHandlers });

    EXPECT_EQ(WidgetEnvironment::of(row).rowActions, innerHandlers);
    ASSERT_TRUE(WidgetEnvironment::of(row).listOverlay);
    // Calling it proves that the row got the top's own callback, not merely one that is set.
    WidgetEnvironment::of(row).listOverlay(row);
    EXPECT_EQ(overlays, 1);
    // The lookup starts at the widget itself and goes outwards, so the inner handlers do not
    // affect the top.
    EXPECT_EQ(WidgetEnvironment::of(&top).rowActions, outerHandlers);
    // No carrier sets this part, so it stays empty.
    EXPECT_FALSE(WidgetEnvironment::of(row).refresh);
}
