// A language chosen on its settings page reaches at once every page that is open: that page, the
// settings pages under it, and a list page of another branch with the built-in objects' names.
#include "application_fixture.h"
#include "core/common/localization/localization.h"
#include "core/presentation/navigation/app_router.h"
#include "core/presentation/widgets/settings/settings_item_field.h"
#include "core/presentation/widgets/shrinking_label.h"
#include "features/lists/common/base_list_item.h"
#include "features/navigation_tree_view/navigation_tree_view_item.h"
#include "internal/app_routes.h"
#include "support/standing_still.h"
#include "support/window_input.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

using testing_support::waitUntil;

namespace {

class LanguageSwitchTest : public ApplicationTest
{
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        Localization::setLocale(QStringLiteral("en"));
    }
    void TearDown() override
    {
        Localization::setLocale(QStringLiteral("en"));
        ApplicationTest::TearDown();
    }

    // The texts that the visible part of the window shows.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            if (!widget->isVisible() || widget->visibleRegion().isEmpty())
                continue;
            if (auto *label = qobject_cast<QLabel *>(widget))
                texts.append(label->text());
            else if (auto *shrinking = qobject_cast<ShrinkingLabel *>(widget))
                texts.append(shrinking->text());
            else if (auto *row = qobject_cast<SettingsItemField *>(widget))
                texts.append(row->title());
            else if (auto *node = dynamic_cast<NavigationTreeViewItem *>(widget))
                texts.append(node->item().title);
            else if (auto *listRow = dynamic_cast<BaseListItem *>(widget))
                texts.append(listRow->fields().title);
        }
        return texts;
    }
    bool shows(const QString &text) const { return shownTexts().contains(text); }
    bool showsWhenSettled(const QString &text) const
    {
        return waitUntil([&] { return shows(text); });
    }
    static QString text(const char *key) { return Localization::text(QString::fromLatin1(key)); }
    void settle() const { EXPECT_TRUE(testing_support::waitStandingStill(window.get())); }
};

TEST_F(LanguageSwitchTest, AChosenLanguageReachesEveryOpenPageAtOnce)
{
    Application &app = show();
    ASSERT_TRUE(waitUntil([&] { return app.router() != nullptr; }));
    AppRouter *router = app.router();
    QApplication::setActiveWindow(window.get());

    // A list page in the projects branch, then the settings pages in the main branch.
    router->go(QStringLiteral("/projects"));
    ASSERT_TRUE(showsWhenSettled(text("my_work_category")));
    const QString englishWork = text("my_work_category");
    router->go(QStringLiteral("/settings"));
    settle();
    router->push(QStringLiteral("/general_settings"));
    settle();
    router->push(QStringLiteral("/app_language"));
    ASSERT_TRUE(showsWhenSettled(text("app_language")));
    const QString englishTitle = text("app_language");

    // "Deutsch", clicked as a person clicks it.
    SettingsItemField *german = nullptr;
    for (SettingsItemField *row : window->findChildren<SettingsItemField *>())
        if (row->isVisible() && row->title() == QStringLiteral("Deutsch"))
            german = row;
    ASSERT_NE(german, nullptr);
    window_input::click(german);
    ASSERT_TRUE(waitUntil([] { return Localization::locale() == QStringLiteral("de"); }));
    ASSERT_NE(text("app_language"), englishTitle);

    // The open page: its title, and the invitation German shows.
    EXPECT_TRUE(showsWhenSettled(text("app_language")));
    EXPECT_FALSE(shows(englishTitle));
    EXPECT_TRUE(showsWhenSettled(text("found_translation_error")));

    // The pages under it, once back on them.
    router->pop();
    EXPECT_TRUE(showsWhenSettled(text("general_settings_title")));
    EXPECT_TRUE(shows(text("app_language")));
    router->pop();
    EXPECT_TRUE(showsWhenSettled(text("sync_settings_title")));

    // The list page of the other branch and the side tree, with the built-in folder's name of the
    // new language.
    router->goBranch(AppRoutes::projectsBranch);
    EXPECT_TRUE(showsWhenSettled(text("my_work_category")));
    EXPECT_TRUE(waitUntil([&] { return !shows(englishWork); })) << shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(waitUntil([&] {
        for (BaseListItem *row : window->findChildren<BaseListItem *>())
            if (row->isVisible() && row->fields().title == text("my_work_category"))
                return true;
        return false;
    }));
    bool inTree = false;
    for (NavigationTreeViewItem *node : window->findChildren<NavigationTreeViewItem *>())
        inTree |= node->isVisible() && node->item().title == text("my_work_category");
    EXPECT_TRUE(inTree);
}

} // namespace
