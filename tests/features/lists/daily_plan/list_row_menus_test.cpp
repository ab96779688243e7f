/*
 * Checks the context menus of task and project rows by turning each menu into a list of strings
 * that shows order, dividers and disabled entries at once. Expected titles go through the same
 * translation as the menu's, so the tests compare keys and not the wording of one language.
 */
#include "core/common/localization/localization.h"
#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/common/list_row_menus.h"

#include <gtest/gtest.h>

namespace {

// "title" for an enabled entry, "(title)" for a disabled one, "-" for a divider.
QStringList described(const QList<PopupMenuItemData> &menu)
{
    QStringList result;
    for (const PopupMenuItemData &entry : menu)
        result.append(entry.isDivider()   ? QStringLiteral("-")
                          : entry.enabled ? entry.title
                                          : QLatin1Char('(') + entry.title + QLatin1Char(')'));
    return result;
}

QString t(const char *key)
{
    return translate(QString::fromLatin1(key));
}
QString off(const char *key)
{
    return QLatin1Char('(') + t(key) + QLatin1Char(')');
}

// Each callback is set, so an entry that comes out disabled in the task test is not disabled for
// want of one of these.
ListRowMenus::TaskActions allTaskActions()
{
    const auto any = [] {};
    return { any, any, any, any, any, any, any, any, any, any };
}

TEST(ListRowMenusTest, TaskMenuFollowsTheRowsState)
{
    TaskItemInfo open;
    open.uuid = QStringLiteral("t1");
    open.isRecurring = true;
    EXPECT_EQ(
        described(ListRowMenus::taskMenu(open, allTaskActions())),
        (QStringList { t("mark_as_complete_title"), t("skip_repetition_title"), t("context_menu_edit_task"),
                       "-", t("add_to_fav_title"), t("move_to_other_project"), t("convert_to_project"),
                       off("export_as_pdf"), "-", t("action_copy_task"), "-", t("cancel_task"), "-",
                       t("archive_task"), t("delete_task_title") }));

    // Differs from the open row in several fields at once, and the list shows their joint effect:
    // no skip entry without recurrence, activate in place of cancel, no archive entry, and
    // completing, unfavouriting and copying disabled.
    TaskItemInfo cancelled;
    cancelled.uuid = QStringLiteral("vorn_box");
    cancelled.cancelled = true;
    cancelled.isFavorite = true;
    EXPECT_EQ(described(ListRowMenus::taskMenu(cancelled, allTaskActions())),
              (QStringList { off("mark_as_complete_title"), t("context_menu_edit_task"), "-",
                             off("remove_from_fav_title"), t("move_to_other_project"),
                             t("convert_to_project"), off("export_as_pdf"), "-", off("action_copy_task"), "-",
                             t("activate_task"), "-", t("delete_task_title") }));
}

// The second callback is left empty, which keeps the edit entry in the menu but disables it.
// Copying has a callback each time, so its state depends on the uuid alone: disabled for the two
// built-in projects, enabled for p1.
TEST(ListRowMenusTest, ProjectMenuDisablesCopyOfBuiltInProjectsAndWhatTheListCannotDo)
{
    const auto any = [] {};
    ProjectItemInfo project;
    project.completed = true;
    for (const char *uuid : { "vorn_box", "1_step_actions", "p1" }) {
        project.uuid = QString::fromLatin1(uuid);
        const QStringList menu =
            described(ListRowMenus::projectMenu(project, { any, {}, any, any, any, any, any }));
        EXPECT_EQ(
            menu,
            (QStringList { t("mark_as_not_complete_title"), off("context_menu_edit_project"),
                           t("add_to_fav_title"), "-",
                           project.uuid == "p1" ? t("action_copy_project") : off("action_copy_project"), "-",
                           t("cancel_project"), "-", t("archive_project"), t("delete_project_title") }))
            << uuid;
    }
}

} // namespace
