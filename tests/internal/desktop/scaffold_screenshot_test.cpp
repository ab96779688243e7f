#include "desktop_fixture.h"
#include "internal/desktop/menu_panel.h"

#include <QtCore/QDir>

namespace {

using ScaffoldScreenshotTest = DesktopFixture;

void save(QWidget *window, const char *name)
{
    EXPECT_TRUE(window->grab().toImage().save(QDir(testing_support::screenshotFolder()).filePath(name)));
}

// Pictures for people to look at: the frame on a project page in both themes, the menu panel and
// a main screen.
TEST_F(ScaffoldScreenshotTest, SavesTheFrameInBothThemes)
{
    go("/projects");
    auto pushed = router->push("/project/p1/1");
    settle();
    scaffold->setSyncState(false, now().addSecs(-3600));
    applyTheme(false);
    settle();
    save(window, "desktop_scaffold_light.png");
    applyTheme(true);
    settle();
    save(window, "desktop_scaffold_dark.png");

    go("/settings");
    MenuPanel *menu = MenuPanel::open(window, router, router->location());
    settle();
    save(window, "desktop_menu_panel_dark.png");
    menu->dismiss();
    applyTheme(false);
    go("/daily_plan");
    save(window, "desktop_daily_plan_light.png");
}

} // namespace
