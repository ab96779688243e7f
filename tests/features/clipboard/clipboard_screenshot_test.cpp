/*
 * Puts a daily plan with two dated tasks on screen and saves a picture of it with the clipboard's
 * paste button showing. The screen gets a widget environment whose list callback lays a
 * ClipboardOverlay over a page and remembers it. The test waits for the rows, looks among the
 * remembered overlays for a visible button, checks its label and grabs the screen. The environment
 * and the theme are attached before the screen is shown.
 */
#include "core/common/localization/localization.h"
#include "core/presentation/theme/app_themes.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/widget_environment.h"
#include "features/clipboard/clipboard_button.h"
#include "features/clipboard/clipboard_overlay.h"
#include "features/lists/common/list_page.h"
#include "features/lists/daily_plan/daily_plan_body.h"
#include "features/lists/daily_plan/daily_plan_list_page.h"
#include "features/lists/daily_plan/daily_plan_screen.h"
#include "support/daily_plan_fixture.h"

#include <QtCore/QDir>
#include <QtWidgets/QAbstractButton>

using testing_support::waitUntil;

namespace {

class ClipboardOverDailyPlanTest : public DailyPlanTest
{
protected:
    void TearDown() override
    {
        // The screen was built from the fixture's dependencies(), so it is destroyed and pending
        // events are run before the base class tears those down.
        screen.reset();
        QCoreApplication::processEvents();
        // The application palette back to the default theme's.
        theme.setTheme(AppThemes::dark());
        DailyPlanTest::TearDown();
    }

    ThemeHolder theme;
    std::unique_ptr<DailyPlanScreen> screen;
};

TEST_F(ClipboardOverDailyPlanTest, ThePastePairFloatsAtTheBottomOfTheDay)
{
    theme.setTheme(AppThemes::light());
    dated("write report", { {}, at(5, 15) });
    dated("call the bank", { {}, at(5, 9, 30) });
    QList<ClipboardOverlay *> overlays;
    screen = std::make_unique<DailyPlanScreen>(dependencies());
    // The window's environment puts the pair over every list page it shows.
    WidgetEnvironment::carry(screen.get(), { .listOverlay = [&overlays](QWidget *page) {
                                 ClipboardOverlay::Dependencies services;
                                 services.location = [] { return QStringLiteral("/daily_plan"); };
                                 services.needsShow = [] { return true; };
                                 // It accepts exactly the string that location returns, and
                                 // needsShow is true, so neither answer keeps the pair hidden.
                                 services.canPaste = [](const QString &location) {
                                     return location == u"/daily_plan";
                                 };
                                 overlays.append(new ClipboardOverlay(page, services));
                             } });
    theme.carry(screen.get());
    screen->resize(1200, 800);
    screen->show();
    // Both conditions count: a page that is idle but has fewer than the two rows stored above is
    // not ready for the picture.
    ASSERT_TRUE(waitUntil([this] {
        return !screen->body()->currentPage()->isLoading() && screen->body()->currentPage()->rowCount() == 2;
    }));
    testing_support::settle();
    ASSERT_FALSE(overlays.isEmpty());
    ClipboardButton *pair = nullptr;
    // Overlays without a button, or with a hidden one, are passed over; if several are visible,
    // the last one wins.
    for (ClipboardOverlay *overlay : std::as_const(overlays))
        if (overlay->button() && overlay->button()->isVisible())
            pair = overlay->button();
    ASSERT_NE(pair, nullptr);
    EXPECT_TRUE(pair->pasteButton()->text().contains(translate(QStringLiteral("action_paste"))));
    screen->grab().save(
        QDir(testing_support::screenshotFolder()).filePath(QStringLiteral("clipboard_paste_daily_plan.png")));
}

} // namespace
